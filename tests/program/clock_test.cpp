// The logger's own clock, set in the UTC dialogue, kept beside the log in ss.clock and
// taken up again by every later start: run 2 of a contest stamps by the clock run 1 was
// given, however long after; a clock file that cannot be read or says nothing usable
// leaves the computer's clock, says so, and never stops the start.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>

#include "airtime/clock_file.h"
#include "logger_fixture.h"
#include "numbered_contacts.h"
#include "platform/files.h"

namespace sslog {
namespace {

std::string readFile(const char* name) {
  std::string data;
  EXPECT_TRUE(fileReadAll(name, data).ok()) << name;
  return data;
}

// Date and on time of contact n as ss.dat holds them: "mm-dd-yy hhmm".
std::string stampOf(int n) {
  const std::string log = readFile(kContestFile);
  const size_t at = static_cast<size_t>(n - 1) * sizeof(ContactRecord);
  if (log.size() < at + sizeof(ContactRecord)) return "no contact " + std::to_string(n);
  return log.substr(at + offsetof(ContactRecord, date), 8) + " " +
         log.substr(at + offsetof(ContactRecord, onTime), 4);
}

void logOne(test::LoggerRig& rig, const char* call) {
  rig.fields({call, "12", "a", "72", "ct"});
  rig.fkey(1);
}

// The headless host's clock stands at 11-07-26 21:00 when each rig starts.
TEST(StoredClock, TheNextRunStampsByTheClockTheDialogueSetHoweverLongAfter) {
  {
    test::LoggerRig rig;
    rig.utcDialogue("11-05-94", "2359");
    rig.band("20");
    logOne(rig, "w1aw");
    rig.quit();
    ASSERT_EQ(rig.run().code, 0) << rig.screen();
  }
  EXPECT_EQ(stampOf(1), "11-05-94 2359");
  EXPECT_TRUE(std::filesystem::is_regular_file(kClockFile));
  // Four and a half hours later by the computer's clock; the log has a contact, so no
  // dialogue: the logger's clock has run on by as much.
  test::LoggerRig rig;
  rig.b.setSystemTime(DateTime{2026, 11, 8, 1, 30, 0, 0, 0});
  rig.band("20");
  logOne(rig, "k1abc");
  rig.quit();
  ASSERT_EQ(rig.run().code, 0) << rig.screen();
  EXPECT_EQ(stampOf(2), "11-06-94 0429");
  EXPECT_EQ(stampOf(1), "11-05-94 2359");
}

// A log that is still empty asks again at its next start, and the new answer is the one
// the contest goes on with; --set-clock asks on a start with contacts too.
TEST(StoredClock, ANewAnswerOnALaterStartReplacesTheStoredClock) {
  {
    test::LoggerRig rig;
    rig.utcDialogue("11-05-94", "2359");
    rig.quit();  // on the band prompt: no contact yet
    ASSERT_EQ(rig.run().code, 0) << rig.screen();
  }
  {
    test::LoggerRig rig;
    std::string asked;
    rig.b.call([&](Machine& m) { asked = screenText(m, 7, 10, 51); });
    rig.utcDialogue("11-06-94", "0800");
    rig.band("20");
    logOne(rig, "w1aw");
    rig.quit();
    ASSERT_EQ(rig.run().code, 0) << rig.screen();
    EXPECT_EQ(asked, "     Please enter the current UTC Date and UTC time");
  }
  EXPECT_EQ(stampOf(1), "11-06-94 0800");
  {
    test::LoggerRig rig;
    rig.lg.askClock = true;
    rig.utcDialogue("11-07-94", "1200");
    rig.band("20");
    logOne(rig, "k1abc");
    rig.quit();
    ASSERT_EQ(rig.run().code, 0) << rig.screen();
  }
  EXPECT_EQ(stampOf(2), "11-07-94 1200");
  // And the start after that keeps the clock --set-clock gave.
  test::LoggerRig rig;
  rig.band("20");
  logOne(rig, "n2xyz");
  rig.quit();
  ASSERT_EQ(rig.run().code, 0) << rig.screen();
  EXPECT_EQ(stampOf(3), "11-07-94 1200");
}

struct BadClockCase {
  const char* name;
  void (*arrange)();  // ss.clock as the start finds it
  const char* shown;  // the start's screen, row 1 onwards; "" for none
};

constexpr char kHostClock[] =
    "The computer's clock stamps the contacts; sslog --set-clock sets the logger's.";

const BadClockCase kBadClocks[] = {
    // A log kept before the logger remembered its clock: the computer's clock, as then.
    {"missing", [] {}, ""},
    {"garbage", [] { ASSERT_TRUE(fileReplace(kClockFile, "soon\n").ok()); },
     "ss.clock says 'soon', which is no clock offset"},
    {"empty", [] { ASSERT_TRUE(fileReplace(kClockFile, "").ok()); },
     "ss.clock says '', which is no clock offset"},
    {"halfANumber", [] { ASSERT_TRUE(fileReplace(kClockFile, "-12x5\n").ok()); },
     "ss.clock says '-12x5', which is no clock offset"},
    // 36,525 days on: a clock the dialogue could never have set.
    {"pastTheClocksYears", [] { ASSERT_TRUE(fileReplace(kClockFile, "3155760000000\n").ok()); },
     "ss.clock puts the clock at 11-08-2126, outside the years 1980 to 2099"},
    {"aFolder", [] { std::filesystem::create_directory(kClockFile); },
     "Error reading ss.clock: Is a directory"},
};

// Test names and messages show the case by its name.
void PrintTo(const BadClockCase& c, std::ostream* os) { *os << c.name; }

class BadClockFile : public ::testing::TestWithParam<BadClockCase> {};

TEST_P(BadClockFile, LeavesTheComputersClockSaysWhyAndStartsAllTheSame) {
  const BadClockCase& c = GetParam();
  const std::string log = test::numberedLog(1);
  ASSERT_TRUE(fileReplace(kContestFile, log).ok());
  c.arrange();
  test::LoggerRig rig;
  std::string shown, message;
  // Half a second in: the error screen, where there is one, else the band prompt.
  rig.b.advance(500);
  rig.b.call([&](Machine& m) {
    shown = screenText(m, 1, 1, 160);
    message = screenText(m, 22, 7, 67);
  });
  rig.b.advance(1500);
  rig.band("20");
  logOne(rig, "w1aw");
  rig.quit();
  const ProgramExit end = rig.run();
  ASSERT_FALSE(end.scriptEnded) << rig.screen();
  EXPECT_EQ(end.code, 0);
  if (*c.shown == '\0') {
    // No error screen: the start went straight on to the band prompt.
    EXPECT_EQ(message.substr(0, 34), "                Enter Current Band") << shown;
  } else {
    // The reason on row 1, what it means on row 2.
    const std::string why = c.shown + std::string(".");
    EXPECT_EQ(shown.substr(0, 80), why + std::string(80 - why.size(), ' '));
    EXPECT_EQ(shown.substr(80, sizeof kHostClock - 1), kHostClock);
  }
  EXPECT_EQ(stampOf(2), "11-07-26 2100");
}

INSTANTIATE_TEST_SUITE_P(Cases, BadClockFile, ::testing::ValuesIn(kBadClocks),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
}  // namespace sslog
