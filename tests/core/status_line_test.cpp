// Row 5's totals, the panel of the newest contacts, and the date and time stamps.
#include "core/status_line.h"

#include <gtest/gtest.h>

#include <string>

#include "core/stamps.h"
#include "core/store_access.h"
#include "core/store_sizing.h"
#include "logger_fixture.h"
#include "screens/screens.h"
#include "toolkit/text_output.h"

namespace sslog {
namespace {

class StatusLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    createRecordStore(rig.lg);
    MainScreen(rig.tk, 0, 0);
  }

  // Contacts 1..count, each with its number in the call so that rows can be told apart.
  void storeContacts(int32_t count) {
    for (int32_t n = 1; n <= count; ++n) {
      ContactRecord r = blankRecord();
      setField(r.band, "20");
      setField(r.call, "K" + std::to_string(n));
      setMyNumber(r, n);
      ASSERT_EQ(putRecord(rig.lg, r, n), 0);
    }
    rig.lg.contest.qsoCount = count;
  }

  std::string row(int r, int column = 1, int length = 80) const {
    return screenText(rig.m, r, column, length);
  }

  test::LoggerRig rig;
};

struct StatusCase {
  int32_t qsos;
  int16_t mults;
  int32_t capacity;
  const char* qsoText;    // columns 37-41
  const char* multText;   // 51-52
  const char* scoreText;  // 61-68
  const char* maxText;    // 74-79
};

TEST_F(StatusLineTest, ValuesStandRightJustifiedAtTheirColumnsInYellowOnRed) {
  // clang-format off
  const StatusCase cases[] = {
      {0,      0,  999999, "    0", " 0", "       0", "999999"},
      {150,    40, 12345,  "  150", "40", "   12000", " 12345"},  // 150 x 40 x 2
      {120,    40, 328,    "  120", "40", "    9600", "   328"},
      {123456, 77, 999999, "23456", "77", "19012224", "999999"},  // longer ones lose their lead
  };
  // clang-format on
  for (const StatusCase& c : cases) {
    ContestData& contest = rig.lg.contest;
    contest.qsoCount = c.qsos;
    contest.multCount = c.mults;
    contest.capacity = c.capacity;
    drawStatusLine(rig.lg);
    EXPECT_EQ(row(5, 37, 5), c.qsoText) << c.qsos;
    EXPECT_EQ(row(5, 51, 2), c.multText) << c.qsos;
    EXPECT_EQ(row(5, 61, 8), c.scoreText) << c.qsos;
    EXPECT_EQ(row(5, 74, 6), c.maxText) << c.qsos;
    EXPECT_EQ(contest.score, 2 * c.qsos * c.mults) << c.qsos;
  }
  EXPECT_EQ(row(5, 7, 8), "11-07-26");  // the headless machine's date
  EXPECT_EQ(screenAttrHex(rig.m, 5, 37, 1), "4E");
  EXPECT_EQ(screenAttrHex(rig.m, 5, 74, 6), "4E4E4E4E4E4E");
  // The labels of the picture are not written over.
  EXPECT_EQ(row(5, 1, 6), "Date :");
  EXPECT_EQ(row(5, 70, 4), "Max:");
  EXPECT_EQ(rig.lg.params.Row, 5);
  EXPECT_EQ(rig.lg.params.TextAttr, colorAttr(14, 4));
}

TEST(RightJustified, KeepsTheLastCharactersOfBlanksAndTheNumber) {
  EXPECT_EQ(rightJustified(7, 2), " 7");
  EXPECT_EQ(rightJustified(12, 5), "   12");
  EXPECT_EQ(rightJustified(-3, 5), "   -3");
  EXPECT_EQ(rightJustified(123, 2), "23");
}

TEST_F(StatusLineTest, NoContactsWriteNoRow) {
  const std::string before = row(8) + row(14);
  drawRecentPanel(rig.lg);
  EXPECT_EQ(row(8) + row(14), before);
  EXPECT_EQ(rig.lg.params.Row, 14);
}

TEST_F(StatusLineTest, ThreeContactsStandOnRows12To14NewestLowest) {
  storeContacts(3);
  const std::string above = row(8) + row(11);
  drawRecentPanel(rig.lg);
  EXPECT_EQ(row(14, 47, 10), "K3        ");
  EXPECT_EQ(row(13, 47, 10), "K2        ");
  EXPECT_EQ(row(12, 47, 10), "K1        ");
  EXPECT_EQ(row(8) + row(11), above);
  EXPECT_EQ(screenAttrHex(rig.m, 12, 2, 1), "1A");  // light green on blue
  // The buffer holds the oldest one shown, and Row stands above the last row written.
  EXPECT_EQ(fieldText(rig.lg.record.call), "K1        ");
  EXPECT_EQ(rig.lg.params.Row, 11);
}

TEST_F(StatusLineTest, TwelveContactsShowTheSevenNewest) {
  storeContacts(12);
  drawRecentPanel(rig.lg);
  for (int r = 8; r <= 14; ++r) {
    std::string call = "K" + std::to_string(r - 2);
    call.resize(10, ' ');
    EXPECT_EQ(row(r, 47, 10), call) << "row " << r;
  }
  EXPECT_EQ(rig.lg.params.Row, 7);
}

TEST_F(StatusLineTest, ARowHoldsEveryFieldAtItsColumn) {
  ContactRecord r = blankRecord();
  setField(r.band, "160");
  setField(r.date, "11-07-26");
  setField(r.onTime, "2100");
  setField(r.offTime, "2230");
  setMyNumber(r, 1234);
  setField(r.hisNumber, "56789");
  setField(r.prec, "Q");
  setField(r.call, "VE3ABC/W1A");  // all ten characters
  setField(r.check, "72");
  setField(r.section, "EMA");
  setField(r.multNumber, "42");
  // clang-format off
  const std::string expected =
      //   6        15       23   27   32   39 42   47         57 59   64 66  69    75
      "160  11-07-26 2100   2230 1234  56789   Q    VE3ABC/W1A  72     EMA      42";
  // clang-format on
  EXPECT_EQ(recentLine(r), expected);
  ASSERT_EQ(putRecord(rig.lg, r, 1), 0);
  rig.lg.contest.qsoCount = 1;
  drawRecentPanel(rig.lg);
  EXPECT_EQ(row(14, 2, 75), expected);
  EXPECT_EQ(row(14, 47, 10), "VE3ABC/W1A");
  EXPECT_EQ(row(14, 75, 2), "42");
}

TEST(RecentPanel, AContactTheStoreCannotGiveIsShownAsSuchNotAsAnother) {
  test::LoggerRig rig;
  rig.b.setMemAvailable(16384);  // a store of 328: contacts 1..327
  createRecordStore(rig.lg);
  MainScreen(rig.tk, 0, 0);
  ContactRecord r = blankRecord();
  setField(r.call, "K327");
  ASSERT_EQ(putRecord(rig.lg, r, 327), 0);
  rig.lg.contest.qsoCount = 329;  // a log longer than the store: 328 and 329 are not in it
  const int64_t before = rig.b.elapsedMs();
  rig.run([&] { drawRecentPanel(rig.lg); });
  // The rows say so: no error screen holds every pass of the loop.
  EXPECT_EQ(rig.b.elapsedMs(), before);
  EXPECT_EQ(screenText(rig.m, 5, 1, 6), "Date :");
  EXPECT_EQ(screenText(rig.m, 14, 2, 40), "Contact 329 cannot be read from the stor");
  EXPECT_EQ(screenText(rig.m, 13, 2, 12), "Contact 328 ");
  EXPECT_EQ(screenText(rig.m, 12, 47, 10), "K327      ");
}

TEST(Stamps, DateAndTimeFromTheProgramClock) {
  test::LoggerRig rig;
  rig.b.setSystemTime(DateTime{1993, 1, 5, 9, 7, 30, 0, 2});
  EXPECT_EQ(dateStamp(rig.m), "01-05-93");
  EXPECT_EQ(timeStamp(rig.m), "0907");
  rig.b.setSystemTime(DateTime{2026, 12, 31, 23, 59, 59, 0, 4});
  EXPECT_EQ(dateStamp(rig.m), "12-31-26");
  EXPECT_EQ(timeStamp(rig.m), "2359");
}

}  // namespace
}  // namespace sslog
