// The message line of row 22 and the labels of the key bar.
#include "core/message_line.h"

#include <gtest/gtest.h>

#include <string>

#include "logger_fixture.h"
#include "toolkit/text_output.h"

namespace sslog {
namespace {

struct Shape {
  int code;
  int length;
  int leading;  // blanks before the text
  int trailing;
  int toneHz;  // 0: none
  int64_t toneMs;
  const char* words;  // the text without its blanks
};

// Each message's size and tone as the operator must see and hear them. 15 ticks of the
// PC's timer are 823 ms, 5 ticks 274 ms.
// clang-format off
const Shape kShapes[] = {
    {1, 67, 5, 6, 0, 0, "Logging QSO *********** F1 = Validate Entry   ESC = Quit"},
    {2, 68, 1, 1, 0, 0, "Editing Previous QSO ** F1 = Validate Changes  ESC = Abort changes"},
    {3, 68, 9, 11, 0, 0, "Select Item to Edit and Press Enter  ESC = Abort"},
    {4, 68, 3, 6, 200, 823, "DUP !!!!!   DUP !!!!!!!    DUP !!!!!!!       F5 = View List"},
    {5, 68, 12, 14, 1000, 274, "Take a break from Contest Now ( Y or N ) ?"},
    {6, 68, 8, 4, 200, 823, "********  INVALID Section   F7 = Valid Sections  *******"},
    {7, 68, 5, 8, 200, 823, "********  Invalid CHECK # - Valid range is 1 -99 ******"},
    {9, 68, 24, 21, 0, 0, "Writing Contest Data..."},
    {10, 68, 10, 8, 0, 0, "Updating Contest Info and Checking For New Mult..."},
    {11, 68, 25, 23, 0, 0, "One Moment Please..."},
    {12, 68, 16, 12, 0, 0, "Enter Current Band  (10,15,20,40,80,160)"},
    {13, 68, 20, 18, 0, 0, "Writing Log Sheet (SWEEPS.TXT)"},
    {14, 68, 27, 28, 0, 0, "Press Any Key"},
    {18, 68, 5, 3, 200, 823, "********  INVALID Band - 10, 15, 20, 40, 80 or 160  ********"},
    {19, 68, 5, 13, 200, 823, "********  Incomplete QSO - CALL is empty  ********"},
    {20, 68, 5, 13, 200, 823, "********  Incomplete QSO - His# is empty  ********"},
    {21, 68, 5, 13, 200, 823, "********  Incomplete QSO - PREC is empty  ********"},
    {22, 68, 5, 12, 200, 823, "********  Incomplete QSO - Check is empty  ********"},
    {23, 68, 5, 10, 200, 823, "********  Incomplete QSO - Section is empty  ********"},
};
// clang-format on

std::string hexRun(const char* attr, int cells) {
  std::string hex;
  for (int i = 0; i < cells; ++i) hex += attr;
  return hex;
}

// Row 22 filled with a mark, so that every cell a message writes shows.
void markRow(test::LoggerRig& rig) {
  ToolkitParams& p = rig.lg.params;
  p.Row = 22;
  p.Column = 1;
  p.TextAttr = colorAttr(7, 1);
  PrintAt(rig.tk, std::string(80, '#'), p);
}

TEST(MessageLine, EveryMessageHasItsTextWidthColourAndTone) {
  for (const Shape& s : kShapes) {
    test::LoggerRig rig;
    markRow(rig);
    rig.lg.params.Row = 3;
    rig.lg.params.TextAttr = 0x5a;
    std::string duringTone;
    rig.b.call([&](Machine& m) { duringTone = screenText(m, 22, 7, 68); });
    rig.run([&] { showMessage(rig.lg, s.code); });
    const std::string expected = std::string(s.leading, ' ') + s.words +
                                 std::string(s.trailing, ' ') + std::string(68 - s.length, '#');
    EXPECT_EQ(screenText(rig.m, 22, 1, 80), "######" + expected + "######") << s.code;
    EXPECT_EQ(screenAttrHex(rig.m, 22, 7, s.length), hexRun("0E", s.length)) << s.code;
    if (s.toneHz != 0) {
      ASSERT_EQ(rig.b.tones.size(), 1u) << s.code;
      EXPECT_EQ(rig.b.tones[0].first, s.toneHz) << s.code;
      EXPECT_EQ(rig.b.tones[0].second, s.toneMs) << s.code;
      // The tone comes first: while it sounds, the line still shows what it showed.
      EXPECT_EQ(duringTone, std::string(68, '#')) << s.code;
    } else {
      EXPECT_TRUE(rig.b.tones.empty()) << s.code;
    }
    EXPECT_EQ(rig.lg.params.Row, 3) << s.code;
    EXPECT_EQ(rig.lg.params.TextAttr, 0x5a) << s.code;
    EXPECT_EQ(rig.lg.params.Column, 7) << s.code;
  }
}

TEST(MessageLine, CodesWithoutAMessageShowAndSoundNothing) {
  for (int code : {0, 8, 15, 25, -1, 32767}) {
    test::LoggerRig rig;
    markRow(rig);
    rig.run([&] { showMessage(rig.lg, code); });
    EXPECT_EQ(screenText(rig.m, 22, 1, 80), std::string(80, '#')) << code;
    EXPECT_TRUE(rig.b.tones.empty()) << code;
  }
}

// A message made while the program runs covers the whole line, centred, a blank kept at
// each end however long the text; no tone, and the caller's Row and TextAttr are kept.
TEST(MessageLine, AMadeMessageIsCentredOverTheWholeLineAndCutToLeaveABlankAtEachEnd) {
  struct Case {
    std::string text;
    std::string shown;  // columns 7..74
  };
  const std::string longText = "Log Sheet written to /" + std::string(60, 'x');
  const Case cases[] = {
      {"Log Sheet written to /tmp/sweeps.txt",
       std::string(16, ' ') + "Log Sheet written to /tmp/sweeps.txt" + std::string(16, ' ')},
      {"odd", std::string(32, ' ') + "odd" + std::string(33, ' ')},
      {"", std::string(68, ' ')},
      {longText, " " + longText.substr(0, 66) + " "},
  };
  for (const Case& c : cases) {
    test::LoggerRig rig;
    markRow(rig);
    rig.lg.params.Row = 3;
    rig.lg.params.TextAttr = 0x5a;
    rig.run([&] { showMessageText(rig.lg, c.text); });
    EXPECT_EQ(screenText(rig.m, 22, 1, 80), "######" + c.shown + "######") << c.text;
    EXPECT_EQ(screenAttrHex(rig.m, 22, 7, 68), hexRun("0E", 68)) << c.text;
    EXPECT_TRUE(rig.b.tones.empty());
    EXPECT_EQ(rig.lg.params.Row, 3);
    EXPECT_EQ(rig.lg.params.TextAttr, 0x5a);
  }
}

TEST(MessageLine, TheShorterFirstMessageLeavesColumn74AsTheLastOneWrote) {
  test::LoggerRig rig;
  rig.run([&] {
    showMessage(rig.lg, 14);
    showMessage(rig.lg, 1);
  });
  EXPECT_EQ(screenText(rig.m, 22, 74, 1), " ");
  EXPECT_EQ(screenAttrHex(rig.m, 22, 74, 1), "0E");
}

TEST(MessageLine, TheDupeWarningEmptiesTheCallAndHoldsASecondThatAKeyEnds) {
  struct Case {
    bool keyWaiting;
    int64_t tookMs;  // the tone, then the hold
  };
  // A key already waiting is held by neither: the tone sounds, and the program goes on.
  for (const Case c : {Case{false, 823 + 1000}, Case{true, 0}}) {
    test::LoggerRig rig;
    setField(rig.lg.record.call, "W1AW");
    setField(rig.lg.record.section, "CT");
    if (c.keyWaiting) rig.b.text("x");
    rig.run([&] { showMessage(rig.lg, 4); });
    EXPECT_EQ(fieldText(rig.lg.record.call), std::string(10, ' '));
    EXPECT_EQ(fieldText(rig.lg.record.section), "CT ");
    EXPECT_EQ(rig.b.elapsedMs(), c.tookMs) << c.keyWaiting;
    // The key that ended the hold is still there for the field editor.
    EXPECT_EQ(rig.m.keyboard.count, c.keyWaiting ? 1 : 0);
  }
}

TEST(MessageLine, ClearingWrites67BlanksInTheBoxColourAndKeepsColumn74) {
  test::LoggerRig rig;
  markRow(rig);
  rig.lg.params.Row = 9;
  rig.lg.params.TextAttr = 0x21;
  clearMessageLine(rig.lg);
  EXPECT_EQ(screenText(rig.m, 22, 1, 80), "######" + std::string(67, ' ') + std::string(7, '#'));
  EXPECT_EQ(screenAttrHex(rig.m, 22, 7, 67), hexRun("0C", 67));
  EXPECT_EQ(screenAttrHex(rig.m, 22, 74, 1), "17");
  EXPECT_EQ(rig.lg.params.Row, 9);
  EXPECT_EQ(rig.lg.params.TextAttr, 0x21);
}

TEST(MessageLine, TheKeyBarPutsEachLabelBesideItsKeyName) {
  test::LoggerRig rig;
  rig.lg.params.Row = 19;
  rig.lg.params.TextAttr = 0x1b;
  drawKeyBar(rig.lg);
  // The key names come from the main screen's picture; only the labels are written.
  EXPECT_EQ(screenText(rig.m, 24, 1, 80),
            "    Validate        Mults-had      Mults-need      Previous         List        ");
  EXPECT_EQ(screenText(rig.m, 25, 1, 80),
            "    Change Band     Sections                        HELP !          WRITE LOG   ");
  EXPECT_EQ(screenAttrHex(rig.m, 24, 5, 8), hexRun("4F", 8));
  EXPECT_EQ(screenAttrHex(rig.m, 25, 53, 7), hexRun("4F", 7));
  EXPECT_EQ(screenAttrHex(rig.m, 25, 60, 1), "07");
  EXPECT_EQ(rig.lg.params.Row, 19);
  EXPECT_EQ(rig.lg.params.TextAttr, 0x1b);
}

}  // namespace
}  // namespace sslog
