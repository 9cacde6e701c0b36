#include "airtime/air_time.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <string>

#include "airtime/case_name.h"
#include "platform/headless/headless.h"
#include "toolkit/system_probe.h"
#include "toolkit/text_output.h"

namespace sslog {
namespace {

using test::CaseName;

// ---- the minutes of one run ----

struct RunCase {
  const char* name;
  const char* start;
  const char* now;
  int32_t minutes;
};

class RunMinutesTable : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunMinutesTable, CountsWholeMinutesOfTheClock) {
  const RunCase& c = GetParam();
  EXPECT_EQ(runMinutes(c.start, c.now), c.minutes) << c.start << " -> " << c.now;
}

INSTANTIATE_TEST_SUITE_P(
    AirTime, RunMinutesTable,
    ::testing::Values(
        RunCase{"PastMidnight", "23:50:10", "00:20:05", 30},
        RunCase{"OneMinuteBoundaryCrossed", "10:30:59", "10:31:00", 1},
        RunCase{"NoBoundaryCrossed", "10:30:00", "10:30:59", 0},
        RunCase{"MinutesBorrowFromTheHour", "10:50:00", "12:10:00", 80},
        RunCase{"StartedAtMidnight", "00:00:00", "23:59:59", 1439},
        RunCase{"AnEarlierHourReadsAsMidnightPassed", "10:30:00", "09:10:00", 1360},
        // The clock set back within the start's hour: no run counts less than nothing.
        RunCase{"SetBackInTheSameHour", "10:30:00", "10:20:00", 0},
        RunCase{"SetBackOneMinute", "10:30:00", "10:29:59", 0}),
    CaseName{});

// ---- the line's text ----

struct LineCase {
  const char* name;
  int16_t minutes;
  int32_t qsoCount;
  const char* text;
};

class AirTimeLineTable : public ::testing::TestWithParam<LineCase> {};

TEST_P(AirTimeLineTable, ShowsHoursMinutesAndTheRate) {
  const LineCase& c = GetParam();
  EXPECT_EQ(airTimeLineText(c.minutes, c.qsoCount), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    AirTime, AirTimeLineTable,
    ::testing::Values(
        LineCase{"NothingYet", 0, 0, " [ Airtime = 0 Hours 0 Minutes    -  QSO P/H ]"},
        LineCase{"TwoHoursFive", 125, 50, " [ Airtime = 2 Hours 5 Minutes    - 25 QSO P/H ]"},
        // 3 / 2 = 1.5, and a half goes to the even neighbour.
        LineCase{"RateHalfToEven", 90, 3, " [ Airtime = 1 Hours 30 Minutes    - 2 QSO P/H ]"},
        // 150 minutes are 2.5 hours: 2 for the rate; 5 / 2 = 2.5 gives 2 again.
        LineCase{"HoursHalfToEven", 150, 5, " [ Airtime = 2 Hours 30 Minutes    - 2 QSO P/H ]"},
        LineCase{"UnderHalfAnHour", 29, 10, " [ Airtime = 0 Hours 29 Minutes    -  QSO P/H ]"},
        LineCase{"HalfAnHourRoundsToNone", 30, 10,
                 " [ Airtime = 0 Hours 30 Minutes    -  QSO P/H ]"},
        LineCase{"OverHalfAnHour", 31, 10, " [ Airtime = 0 Hours 31 Minutes    - 10 QSO P/H ]"},
        LineCase{"NoContactsNoRate", 45, 0, " [ Airtime = 0 Hours 45 Minutes    -  QSO P/H ]"},
        LineCase{"JustUnderAnHour", 59, 1, " [ Airtime = 0 Hours 59 Minutes    - 1 QSO P/H ]"},
        LineCase{"AWholeHour", 60, 7, " [ Airtime = 1 Hours 0 Minutes    - 7 QSO P/H ]"},
        LineCase{"TheLargestTotal", 32767, 1000,
                 " [ Airtime = 546 Hours 7 Minutes    - 2 QSO P/H ]"}),
    CaseName{});

// ---- the total against the program clock, the line on the screen, the file ----

std::string readFile(const std::string& name) {
  std::string data;
  EXPECT_TRUE(fileReadAll(name, data).ok()) << name;
  return data;
}

void writeFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

bool exists(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0;
}

class AirTimeFixture : public ::testing::Test {
 protected:
  AirTimeFixture() {
    headlessMachine(m, b);
    ToolkitAttach(tk, m);
    SystemProbe(tk, p);
    at(21, 0, 0);
  }

  // The host's clock on the contest's first day.
  void at(int hour, int minute, int second) {
    b.setSystemTime(DateTime{2026, 11, 7, hour, minute, second, 0, 6});
  }

  HeadlessBackend b;
  Machine m;
  Toolkit tk;
  ToolkitParams p;
  AirTime air;
};

TEST_F(AirTimeFixture, BeforeTheRunsFirstContactOnlyTheStoredMinutesCount) {
  air.storedAirMinutes = 45;
  EXPECT_EQ(airMinutes(air, m), 45);
  at(23, 59, 0);  // time without a contact is not air time
  EXPECT_EQ(airMinutes(air, m), 45);

  air.sessionStart = "23:59:00";
  at(23, 59, 59);
  EXPECT_EQ(airMinutes(air, m), 45);
  b.setSystemTime(DateTime{2026, 11, 8, 0, 16, 0, 0, 0});  // on past midnight
  EXPECT_EQ(airMinutes(air, m), 45 + 17);
}

TEST_F(AirTimeFixture, TheTotalStopsAtTheLargestTheFileHolds) {
  air.storedAirMinutes = 32760;
  air.sessionStart = "21:00:00";
  at(21, 7, 0);
  EXPECT_EQ(airMinutes(air, m), 32767);
  at(21, 20, 0);
  EXPECT_EQ(airMinutes(air, m), 32767);
  ASSERT_TRUE(saveAirTime(air, m).ok());
  EXPECT_EQ(readFile(kAirTimeFile), std::string("\xFF\x7F", 2));
  EXPECT_EQ(air.storedAirMinutes, 32767);
}

TEST_F(AirTimeFixture, AClockSetBackDuringTheRunAddsNothing) {
  air.storedAirMinutes = 100;
  air.sessionStart = "21:30:00";
  at(21, 10, 0);
  EXPECT_EQ(airMinutes(air, m), 100);
  ASSERT_TRUE(saveAirTime(air, m).ok());
  EXPECT_EQ(air.storedAirMinutes, 100);
}

TEST_F(AirTimeFixture, TheLineSitsOnRow15InYellowOnRedAndLeavesTheRestOfTheRow) {
  // What was on the row before: the lock-key indicators, say.
  p.Row = 15;
  p.Column = 1;
  p.TextAttr = 0x1F;
  PrintAt(tk, std::string(80, '*'), p);

  air.storedAirMinutes = 45;
  drawAirTimeLine(tk, p, air, 10);
  const std::string first = " [ Airtime = 0 Hours 45 Minutes    - 10 QSO P/H ]";
  const int n = static_cast<int>(first.size());
  EXPECT_EQ(screenText(m, 15, 1, n), first);
  std::string yellowOnRed;
  for (int i = 0; i < n; ++i) yellowOnRed += "4E";
  EXPECT_EQ(screenAttrHex(m, 15, 1, n), yellowOnRed);
  // Up to the indicators' place the rest of the row is blanked in its own colours (the end
  // of a longer line must not stay); the indicators' cells are not touched.
  EXPECT_EQ(screenText(m, 15, n + 1, 66 - n), std::string(static_cast<size_t>(66 - n), ' '));
  EXPECT_EQ(screenAttrHex(m, 15, n + 1, 1), "1F");
  EXPECT_EQ(screenAttrHex(m, 15, 66, 1), "1F");
  EXPECT_EQ(screenText(m, 15, 67, 14), std::string(14, '*'));
  EXPECT_EQ(p.Row, 15);
  EXPECT_EQ(p.Column, 1);
  EXPECT_EQ(p.TextAttr, 78);

  // The run's first contact; a quarter of an hour later the line has counted on from 45.
  air.sessionStart = "21:00:00";
  at(21, 15, 30);
  drawAirTimeLine(tk, p, air, 10);
  EXPECT_EQ(screenText(m, 15, 1, 49), " [ Airtime = 1 Hours 0 Minutes    - 10 QSO P/H ] ");
}

// ---- airtime.dat ----

TEST_F(AirTimeFixture, AMissingFileIsCreatedEmptyAndHoldsNoMinutes) {
  air.storedAirMinutes = 99;
  ASSERT_FALSE(exists(kAirTimeFile));
  const FileResult r = loadAirTime(air);
  EXPECT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(air.storedAirMinutes, 0);
  ASSERT_TRUE(exists(kAirTimeFile));
  EXPECT_EQ(readFile(kAirTimeFile), "");
}

struct FileCase {
  const char* name;
  std::string bytes;
  int16_t minutes;
};

class AirTimeFileTable : public ::testing::TestWithParam<FileCase> {};

TEST_P(AirTimeFileTable, ReadsRecordOneLowByteFirst) {
  const FileCase& c = GetParam();
  writeFile(kAirTimeFile, c.bytes);
  AirTime air;
  air.storedAirMinutes = 99;
  ASSERT_TRUE(loadAirTime(air).ok());
  EXPECT_EQ(air.storedAirMinutes, c.minutes);
  EXPECT_EQ(readFile(kAirTimeFile), c.bytes);  // reading changes nothing
}

INSTANTIATE_TEST_SUITE_P(
    AirTime, AirTimeFileTable,
    ::testing::Values(FileCase{"Empty", "", 0},
                      // Half a record rounds to none (a half goes to the even 0).
                      FileCase{"OneByte", std::string("\x2C", 1), 0},
                      FileCase{"OneRecord", std::string("\x2C\x01", 2), 300},
                      // One and a half records round to two: record 1 is whole.
                      FileCase{"ThreeBytes", std::string("\x2D\x00\x7F", 3), 45},
                      FileCase{"TheLargest", std::string("\xFF\x7F", 2), 32767},
                      // No run takes minutes away: a negative total is a damaged file.
                      FileCase{"NegativeCountsAsNone", std::string("\x00\x80", 2), 0},
                      FileCase{"MinusOneCountsAsNone", std::string("\xFF\xFF", 2), 0}),
    CaseName{});

TEST_F(AirTimeFixture, SavingFoldsTheRunInAndTheNextStartReadsIt) {
  air.storedAirMinutes = 45;
  air.sessionStart = "21:00:00";
  at(23, 5, 0);  // 125 minutes on the air in this run
  const FileResult r = saveAirTime(air, m);
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(air.storedAirMinutes, 170);
  EXPECT_EQ(readFile(kAirTimeFile), std::string("\xAA\x00", 2));

  AirTime next;
  ASSERT_TRUE(loadAirTime(next).ok());
  EXPECT_EQ(next.storedAirMinutes, 170);
  EXPECT_EQ(airMinutes(next, m), 170);
}

TEST_F(AirTimeFixture, SavingWritesOnlyRecordOne) {
  writeFile(kAirTimeFile, std::string("\x01\x02\x03\x04", 4));
  air.storedAirMinutes = 0x0105;
  ASSERT_TRUE(saveAirTime(air, m).ok());
  EXPECT_EQ(readFile(kAirTimeFile), std::string("\x05\x01\x03\x04", 4));
}

TEST_F(AirTimeFixture, AFailedSaveSaysWhyAndCountsTheRunOnlyOnceWhenTriedAgain) {
  air.file = "blocked";
  ASSERT_EQ(::mkdir(air.file.c_str(), 0755), 0);  // nothing can be written there
  air.storedAirMinutes = 45;
  air.sessionStart = "21:00:00";
  at(21, 30, 0);
  const FileResult failed = saveAirTime(air, m);
  EXPECT_FALSE(failed.ok());
  EXPECT_EQ(failed.error, EISDIR);
  EXPECT_EQ(failed.message, "Is a directory");
  EXPECT_EQ(air.storedAirMinutes, 45);

  // The operator clears the way and ends again, a minute later.
  ASSERT_EQ(::rmdir(air.file.c_str()), 0);
  at(21, 31, 0);
  ASSERT_TRUE(saveAirTime(air, m).ok());
  EXPECT_EQ(air.storedAirMinutes, 45 + 31);
  EXPECT_EQ(readFile("blocked"), std::string("\x4C\x00", 2));
}

TEST_F(AirTimeFixture, AFileThatCannotBeReadGivesNoMinutesAndSaysWhy) {
  air.file = "blocked";
  ASSERT_EQ(::mkdir(air.file.c_str(), 0755), 0);
  air.storedAirMinutes = 99;
  const FileResult r = loadAirTime(air);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.error, EISDIR);
  EXPECT_EQ(air.storedAirMinutes, 0);
}

}  // namespace
}  // namespace sslog
