// A whole contest on the headless machine: the first start in an empty folder with its UTC
// dialogue, contacts stamped with the contest's date and the clock's minutes, a break
// declined and one taken, the air time kept in airtime.dat and counted on by the next run.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "logger_fixture.h"
#include "platform/files.h"

namespace sslog {
namespace {

std::string readFile(const char* name) {
  std::string data;
  EXPECT_TRUE(fileReadAll(name, data).ok()) << name;
  return data;
}

std::string field(const std::string& log, int n, size_t offset, size_t width) {
  return log.substr(static_cast<size_t>(n - 1) * sizeof(ContactRecord) + offset, width);
}

int storedMinutes() {
  const std::string data = readFile("airtime.dat");
  if (data.size() != 2) return -1;
  return static_cast<int16_t>(static_cast<uint8_t>(data[0]) | static_cast<uint8_t>(data[1]) << 8);
}

std::string airTimeRow(const Machine& m) { return screenText(m, 15, 1, 56); }

constexpr int64_t kMinute = 60000;

TEST(Session, AFirstRunThroughItsDialogueAndASecondRunCountingOn) {
  std::string declined, afterFirst;
  {
    test::LoggerRig rig;
    // The UTC dialogue: the date, Enter, the time, ESC; a key ends the reminder.
    rig.utcDialogue("11-05-94", "2105");
    rig.band("20");
    rig.fields({"w1aw", "12", "a", "72", "ct"});
    rig.fkey(1);
    rig.b.advance(10 * kMinute);
    rig.fields({"k1abc", "5", "b", "99", "ema"});
    rig.fkey(1);
    rig.esc();
    rig.b.text("n");
    rig.b.call([&](Machine& m) { declined = screenText(m, 22, 7, 67); });
    rig.b.advance(20 * kMinute);
    rig.fkey(7);  // any screen, for a pass of the loop to draw the line again
    rig.esc();
    rig.b.call([&](Machine& m) { afterFirst = airTimeRow(m); });
    rig.quit();
    const ProgramExit end = rig.run();
    ASSERT_FALSE(end.scriptEnded) << rig.screen();
    EXPECT_EQ(end.code, 0);
  }
  const std::string log = readFile("ss.dat");
  ASSERT_EQ(log.size(), 2 * sizeof(ContactRecord));
  EXPECT_EQ(field(log, 1, offsetof(ContactRecord, date), 8), "11-05-94");
  EXPECT_EQ(field(log, 1, offsetof(ContactRecord, onTime), 4), "2105");
  EXPECT_EQ(field(log, 2, offsetof(ContactRecord, onTime), 4), "2115");
  EXPECT_EQ(field(log, 1, offsetof(ContactRecord, offTime), 4), "    ");
  EXPECT_EQ(field(log, 2, offsetof(ContactRecord, offTime), 4), "2135");
  EXPECT_EQ(declined, "     Logging QSO *********** F1 = Validate Entry   ESC = Quit      ");
  EXPECT_EQ(afterFirst, " [ Airtime = 0 Hours 30 Minutes    -  QSO P/H ]" + std::string(9, ' '));
  EXPECT_EQ(storedMinutes(), 30);

  // The next run has contacts, so no dialogue; the air time goes on from 30 minutes once
  // its first contact is logged.
  test::LoggerRig rig;
  std::string before, during;
  rig.b.call([&](Machine& m) { before = airTimeRow(m); });
  rig.band("40");
  rig.fields({"ve3xyz", "1234", "q", "7", "on"});
  rig.fkey(1);
  rig.b.advance(31 * kMinute);
  rig.fkey(7);  // any screen, for a pass of the loop to draw the line again
  rig.esc();
  rig.b.call([&](Machine& m) { during = airTimeRow(m); });
  rig.quit();
  ASSERT_EQ(rig.run().code, 0);
  EXPECT_EQ(before.substr(0, 33), " [ Airtime = 0 Hours 30 Minutes  ");
  // 61 minutes and 3 contacts: one hour, 3 an hour.
  EXPECT_EQ(during.substr(0, 47), " [ Airtime = 1 Hours 1 Minutes    - 3 QSO P/H ]");
  EXPECT_EQ(storedMinutes(), 61);
}

TEST(Session, AnEndByTheWindowClosingKeepsTheOffTimeAndTheAirTime) {
  test::LoggerRig rig;
  rig.utcDialogue("11-05-94", "2105");
  rig.band("20");
  rig.fields({"w1aw", "12", "a", "72", "ct"});
  rig.fkey(1);
  rig.b.advance(12 * kMinute);
  std::string log, airTime;
  // What SIGTERM or SIGHUP (a closed window) runs before the process ends.
  rig.b.call([&](Machine& m) {
    m.emergencySave();
    log = readFile("ss.dat");
    airTime = readFile("airtime.dat");
  });
  rig.quit();
  ASSERT_EQ(rig.run().code, 0);
  EXPECT_EQ(field(log, 1, offsetof(ContactRecord, offTime), 4), "2117");
  EXPECT_EQ(field(log, 1, offsetof(ContactRecord, multNumber), 2), " 1");
  EXPECT_EQ(airTime, std::string("\x0c\x00", 2));  // 12 minutes
}

TEST(Session, F10WritesTheSheetOfTheLogSoFarAndLoggingGoesOn) {
  test::LoggerRig rig;
  rig.band("20");
  rig.fields({"w1aw", "12", "a", "72", "ct"});
  rig.fkey(1);
  rig.b.advance(45 * kMinute);
  std::string firstSheet;
  rig.fkey(10);
  rig.b.call([&](Machine&) { firstSheet = readFile("sweeps.txt"); });
  rig.fields({"k1abc", "5", "b", "99", "ema"});
  rig.fkey(1);
  rig.fkey(10);
  rig.quit();
  ASSERT_FALSE(rig.run().scriptEnded) << rig.screen();
  const std::string w1aw = "20   11-07-26  2100       1     12      A    W1AW        72     CT        1\r\n";
  EXPECT_NE(firstSheet.find(w1aw), std::string::npos) << firstSheet;
  EXPECT_NE(firstSheet.find("Total QSOs     =  1 \r\n"), std::string::npos) << firstSheet;
  EXPECT_NE(firstSheet.find("Operating Time =  0 Hours 45 Minutes"), std::string::npos);
  // The second F10 replaced the sheet with the log as it then stood.
  const std::string second = readFile("sweeps.txt");
  EXPECT_NE(second.find(w1aw), std::string::npos);
  EXPECT_NE(second.find("K1ABC"), std::string::npos);
  EXPECT_NE(second.find("Total QSOs     =  2 \r\nTotal Mults    =  2 \r\nTotal Score    =  8 \r\n"),
            std::string::npos)
      << second;
  EXPECT_EQ(rig.lg.contest.qsoCount, 2);
}

}  // namespace
}  // namespace sslog
