// F5's list of contacts: windows of 500 moved with Left and Right, the highlight, the
// scroll bar, the ways out, and the screen given back as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pick_contact.h"
#include "logger_fixture.h"
#include "numbered_contacts.h"
#include "platform/files.h"

namespace sslog {
namespace {

constexpr char kHighlightAttr[] = "4F";  // the colour set's highlight bar
constexpr int kCallColumn = 52;       // the call's place in a list line, from column 3

// A log of n contacts, K1 .. Kn, all on 20 m.
void writeLog(int n) { ASSERT_TRUE(fileReplace("ss.dat", test::numberedLog(n)).ok()); }

// The call on the highlighted line of the box, or "" when no line is highlighted.
std::string highlightedCall(const Machine& m) {
  for (int row = 2; row <= 14; ++row) {
    if (screenAttrHex(m, row, 3, 1) == kHighlightAttr) {
      std::string call = screenText(m, row, kCallColumn, 10);
      return call.substr(0, call.find(' '));
    }
  }
  return "";
}

struct ListRig {
  test::LoggerRig rig;
  std::vector<std::string> seen;  // the highlighted call at each look()

  explicit ListRig(int contacts) {
    writeLog(contacts);
    rig.band("20");
  }
  void key(int scan) { rig.b.key(keyWord(scan, 0)); }
  void look() {
    rig.b.call([this](Machine& m) { seen.push_back(highlightedCall(m)); });
  }
  void run() {
    rig.quit();
    const ProgramExit end = rig.run();
    ASSERT_FALSE(end.scriptEnded) << rig.screen();
  }
};

constexpr int kLeft = 75, kRight = 77, kHome = 71;

// Home after each step shows the window's first contact.
struct WindowCase {
  int contacts;
  std::vector<int> keys;  // Left or Right, each followed by Home and a look
  std::vector<std::string> firstOfWindow;
};

class ListWindows : public ::testing::TestWithParam<WindowCase> {};

TEST_P(ListWindows, LeftAndRightMoveTheWindowBy500) {
  const WindowCase& c = GetParam();
  ListRig r(c.contacts);
  r.rig.fkey(5);
  r.look();  // the newest contact is highlighted first
  r.key(kHome);
  r.look();
  for (const int k : c.keys) {
    r.key(k);
    r.key(kHome);
    r.look();
  }
  r.rig.esc();
  r.run();
  std::vector<std::string> expected = {"K" + std::to_string(c.contacts)};
  expected.insert(expected.end(), c.firstOfWindow.begin(), c.firstOfWindow.end());
  EXPECT_EQ(r.seen, expected);
}

INSTANTIATE_TEST_SUITE_P(
    F5, ListWindows,
    ::testing::Values(
        // 101..600, back to 1..500 where Left stops, forward to 101..600 again.
        WindowCase{600, {kLeft, kLeft, kRight}, {"K101", "K1", "K1", "K101"}},
        // Back 701..1200, 201..700, 1..500; forward 501..1000, 701..1200.
        WindowCase{1200,
                   {kLeft, kLeft, kRight, kRight},
                   {"K701", "K201", "K1", "K501", "K701"}},
        // Fewer than 500: Left and Right change nothing.
        WindowCase{499, {kLeft, kRight}, {"K1", "K1", "K1"}}),
    [](const ::testing::TestParamInfo<WindowCase>& param) {
      return std::to_string(param.param.contacts) + "Contacts";
    });

TEST(ListOfContacts, ThreeContactsNoBarTheNewestFirstAndEnterChooses) {
  ListRig r(3);
  std::string frame, rightSide, form;
  r.rig.fkey(5);
  r.look();
  r.rig.b.call([&](Machine& m) {
    frame = screenText(m, 1, 1, 3) + screenText(m, 15, 1, 3);
    rightSide = screenText(m, 2, 80, 1) + screenText(m, 14, 80, 1);
  });
  r.rig.up();
  r.look();
  r.rig.enter();
  r.rig.b.call([&](Machine& m) { form = screenText(m, 19, 2, 30); });
  r.rig.esc();  // the correction dropped
  r.run();
  EXPECT_EQ(r.seen, (std::vector<std::string>{"K3", "K2"}));
  EXPECT_EQ(frame, "┌──└──");
  EXPECT_EQ(rightSide, "││");  // no scroll bar on the frame
  EXPECT_EQ(form, "20  ║11-07-26║2100       ║ 2  ");
}

TEST(ListOfContacts, FourteenContactsPutTheBarInColumn80) {
  ListRig r(14);
  std::string bar;
  r.rig.fkey(5);
  r.rig.b.call([&](Machine& m) {
    for (int row = 2; row <= 14; ++row) bar += screenText(m, row, 80, 1);
  });
  r.rig.esc();
  r.run();
  EXPECT_EQ(bar.substr(0, 3), "↑");
  EXPECT_EQ(bar.substr(bar.size() - 3), "↓");
  EXPECT_NE(bar.find("▓"), std::string::npos) << bar;  // the thumb
}

// ESC and a right click both give 0 and the logging screen back cell for cell.
class ListAbort : public ::testing::TestWithParam<bool> {};

TEST_P(ListAbort, GivesTheScreenBackAndChoosesNothing) {
  const bool rightClick = GetParam();
  ListRig r(20);
  std::vector<uint8_t> before, during, after;
  r.rig.b.call([&](Machine& m) { before = m.video.mem; });
  r.rig.fkey(5);
  r.rig.b.call([&](Machine& m) { during = m.video.mem; });
  if (rightClick) r.rig.b.click(8, 20, 2);
  else r.rig.esc();
  r.rig.b.call([&](Machine& m) { after = m.video.mem; });
  r.run();
  EXPECT_NE(during, before);
  // The clock may have moved on the status line; everything else is as it was.
  ASSERT_EQ(after.size(), before.size());
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      const auto at = static_cast<size_t>(((row - 1) * 80 + (col - 1)) * 2);
      if (row == 5 && col >= 25 && col <= 30) continue;  // the clock
      ASSERT_EQ(after[at], before[at]) << "row " << row << " col " << col;
      ASSERT_EQ(after[at + 1], before[at + 1]) << "row " << row << " col " << col;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(F5, ListAbort, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return std::string(param.param ? "RightClick" : "Esc");
                         });

TEST(ListOfContacts, F5EscF5DrawsTheBoxBothTimes) {
  ListRig r(5);
  std::vector<std::string> tops;
  for (int i = 0; i < 2; ++i) {
    r.rig.fkey(5);
    r.rig.b.call([&](Machine& m) { tops.push_back(screenText(m, 1, 1, 2)); });
    r.look();
    r.rig.esc();
  }
  r.run();
  EXPECT_EQ(tops, (std::vector<std::string>{"┌─", "┌─"}));
  EXPECT_EQ(r.seen, (std::vector<std::string>{"K5", "K5"}));
}

TEST(ListOfContacts, ALeftClickHighlightsALineAndEnterChoosesIt) {
  ListRig r(5);
  std::string form;
  r.rig.fkey(5);
  r.rig.b.click(3, 20);  // the second line: contact 2
  r.look();
  r.rig.enter();
  r.rig.b.call([&](Machine& m) { form = screenText(m, 19, 2, 30); });
  r.rig.esc();
  r.run();
  EXPECT_EQ(r.seen, (std::vector<std::string>{"K2"}));
  EXPECT_EQ(form, "20  ║11-07-26║2100       ║ 2  ");
}

// A click on the logging screen, where nothing reads the mouse, is not kept for the list:
// a right click there would otherwise close the next F5 at once.
TEST(ListOfContacts, AClickOnTheLoggingScreenDoesNotActOnTheNextList) {
  ListRig r(5);
  r.rig.b.click(8, 20, 2);
  r.rig.b.click(3, 20);
  r.rig.fkey(5);
  r.look();
  r.rig.up();
  r.look();
  r.rig.esc();
  r.run();
  EXPECT_EQ(r.seen, (std::vector<std::string>{"K5", "K4"}));
}

TEST(ListOfContacts, TheListLineHoldsEachFieldInItsColumns) {
  ContactRecord r = blankRecord();
  setField(r.band, "160");
  setField(r.date, "11-07-26");
  setField(r.onTime, "2100");
  setField(r.offTime, "2230");
  setMyNumber(r, 12);
  setField(r.hisNumber, "345");
  setField(r.prec, "Q");
  setField(r.call, "W1AW");
  setField(r.check, "07");
  setField(r.section, "CT");
  setField(r.multNumber, " 9");
  const std::string line = contactListLine(r);
  EXPECT_EQ(line, "160   11-07-26   2100   2230    12    345    Q   W1AW         07   CT    9");
  EXPECT_EQ(line.size(), 74u);
}

TEST(ListOfContacts, AnEmptyLogShowsNoList) {
  test::LoggerRig rig;
  rig.band("20");
  std::string top;
  rig.fkey(5);
  rig.b.call([&](Machine& m) { top = screenText(m, 1, 1, 2); });
  rig.quit();
  const ProgramExit end = rig.run();
  ASSERT_FALSE(end.scriptEnded) << rig.screen();
  EXPECT_NE(top, "┌─");
}

}  // namespace
}  // namespace sslog
