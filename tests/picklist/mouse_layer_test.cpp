#include "picklist/mouse_layer.h"

#include <gtest/gtest.h>

#include <vector>

#include "pick_rig.h"

namespace sslog {
namespace {

using test::PickRig;

class MouseLayerTest : public PickRig {};

TEST_F(MouseLayerTest, ResetFindsTheMouseOnceAndLeavesThePointerAsItIs) {
  EXPECT_EQ(p.MouseButtons, 3);
  EXPECT_EQ(MouseCursorShown(pl), 0);  // the reset hid it
  EXPECT_FALSE(m.mouse.cursorShown);
  ShowMouse(pl);
  m.mouse.present = false;  // a second reset does not look again
  EXPECT_EQ(MouseReset(pl), 3);
  EXPECT_EQ(MouseCursorShown(pl), -1);
  EXPECT_TRUE(m.mouse.cursorShown);
}

TEST_F(MouseLayerTest, ShowAndHideAreNeverNested) {
  struct Case {
    std::vector<bool> shows;  // true ShowMouse, false HideMouse
    bool shown;
  };
  const Case cases[] = {
      {{false, false, true}, true},  // two hides undone by one show
      {{true, true, false}, false},  // two shows undone by one hide
      {{true, false, false, true}, true},
      {{false}, false},
  };
  for (const Case& c : cases) {
    HideMouse(pl);
    for (const bool show : c.shows) show ? ShowMouse(pl) : HideMouse(pl);
    EXPECT_EQ(MouseCursorShown(pl), c.shown ? -1 : 0);
    EXPECT_EQ(m.mouse.cursorShown, c.shown);
  }
}

TEST_F(MouseLayerTest, PollMouseAlwaysWritesThePlace) {
  struct Case {
    uint8_t buttons;
    int16_t left, right;
  };
  for (const Case c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{2, 0, 2}, Case{3, 1, 2}, Case{4, 0, 0}}) {
    mouseReport(m.mouse, 13, 41, c.buttons);
    p.ScanCode = p.AsciiCode = -7;
    EXPECT_EQ(PollMouse(pl, p), c.buttons);
    EXPECT_EQ(p.ScanCode, 41);
    EXPECT_EQ(p.AsciiCode, 13);
    EXPECT_EQ(p.MouseState, c.buttons);
    EXPECT_EQ(p.LeftButton, c.left);
    EXPECT_EQ(p.RightButton, c.right);
  }
}

// What one PollKeyMouse sees: the result and the event fields.
struct PollCase {
  const char* what;
  bool key;           // a key waits ('q')
  uint8_t buttons;    // held at row 13, column 40
  int16_t result, scan, ascii, left, right, state;
};

TEST_F(MouseLayerTest, PollKeyMouseAnswersNothingAButtonOrAKey) {
  const PollCase cases[] = {
      {"nothing", false, 0, 0, 0, 0, 0, 0, 0},
      {"left button", false, 1, 1, 40, 13, 1, 0, 1},
      {"right button", false, 2, 1, 40, 13, 0, 2, 2},
      {"middle button alone", false, 4, 0, 0, 0, 0, 0, 4},
      {"a key", true, 0, 2, 16, 'q', 0, 0, 0},
      {"a key with the left button held", true, 1, 2, 16, 'q', 0, 0, 0},
  };
  for (const PollCase& c : cases) {
    SCOPED_TRACE(c.what);
    m.keyboard = Keyboard{};
    m.mouse.latched.clear();
    mouseReport(m.mouse, 13, 40, c.buttons);
    if (c.key) keyboardStore(m.keyboard, keyWord(16, 'q'), 0);
    p.ScanCode = p.AsciiCode = p.LeftButton = p.RightButton = p.MouseState = -7;
    EXPECT_EQ(PollKeyMouse(pl, p), c.result);
    EXPECT_EQ(p.ScanCode, c.scan);
    EXPECT_EQ(p.AsciiCode, c.ascii);
    EXPECT_EQ(p.LeftButton, c.left);
    EXPECT_EQ(p.RightButton, c.right);
    EXPECT_EQ(p.MouseState, c.state);
    EXPECT_EQ(m.keyboard.count, c.key ? 1 : 0);  // the key stays in the buffer
  }
}

TEST_F(MouseLayerTest, AMoveWithNoButtonReportsNothing) {
  mouseReport(m.mouse, 5, 5, 0);
  mouseReport(m.mouse, 9, 30, 0);
  EXPECT_EQ(PollKeyMouse(pl, p), 0);
  EXPECT_EQ(p.ScanCode, 0);
  EXPECT_EQ(p.AsciiCode, 0);
  EXPECT_EQ(p.MouseState, 0);
}

TEST_F(MouseLayerTest, PollKeyMouseGivesTheCtrlBreakEntryScan46h) {
  keyboardStore(m.keyboard, 0, 0);
  EXPECT_EQ(PollKeyMouse(pl, p), 2);
  EXPECT_EQ(p.ScanCode, 0x46);
  EXPECT_EQ(p.AsciiCode, 0);
}

TEST_F(MouseLayerTest, SetMouseWindowKeepsThePointerInTheRectangle) {
  p.Row = 3;
  p.BottomRow = 9;
  p.Column = 10;
  p.RightColumn = 20;
  SetMouseWindow(pl, p);
  mouseReport(m.mouse, 25, 1, 0);
  PollMouse(pl, p);
  EXPECT_EQ(p.AsciiCode, 9);
  EXPECT_EQ(p.ScanCode, 10);
}

class HitTestTest : public PickRig {
 protected:
  // Rows 5..7 x columns 10..20, then a one-cell spot at 12,40, then the whole screen.
  HotspotTable table{{5, 7, 10, 20}, {12, 12, 40, 40}, {1, 25, 1, 80}};
  int at(int row, int col, int first = 1, int last = 3) {
    p.AsciiCode = static_cast<int16_t>(row);
    p.ScanCode = static_cast<int16_t>(col);
    p.Param1 = static_cast<int16_t>(first);
    p.LastIndex = static_cast<int16_t>(last);
    return HitTest(pl, table, p);
  }
};

TEST_F(HitTestTest, TheBorderOfAHotspotIsInside) {
  for (const test::Cell c : {test::Cell{5, 10}, test::Cell{5, 20}, test::Cell{7, 10},
                             test::Cell{7, 20}, test::Cell{6, 15}}) {
    EXPECT_EQ(at(c.row, c.col), 1) << c;
  }
  EXPECT_EQ(at(12, 40), 2);
  for (const test::Cell c : {test::Cell{4, 10}, test::Cell{8, 20}, test::Cell{5, 9},
                             test::Cell{7, 21}, test::Cell{12, 41}}) {
    EXPECT_EQ(at(c.row, c.col), 3) << c;  // only the whole screen holds it
  }
}

TEST_F(HitTestTest, TheRangeRunsFromParam1ToLastIndexWithinTheTable) {
  EXPECT_EQ(at(6, 15, 2, 3), 3);   // element 1 is not looked at
  EXPECT_EQ(at(6, 15, 0, 3), 1);   // raised to the first element
  EXPECT_EQ(at(6, 15, -5, 1), 1);
  EXPECT_EQ(at(2, 2, 1, 2), 0);    // the whole screen lies past LastIndex
  EXPECT_EQ(at(2, 2, 1, 99), 3);   // lowered to the last element
  EXPECT_EQ(at(6, 15, 3, 2), 0);   // an empty range
  EXPECT_EQ(at(6, 15, 4, 9), 0);   // beyond the table
}

TEST_F(HitTestTest, ATopRowOfZeroEndsTheTable) {
  table = {{5, 7, 10, 20}, {0, 25, 1, 80}, {1, 25, 1, 80}, {1, 25, 1, 80}, {1, 25, 1, 80}};
  EXPECT_EQ(at(6, 15, 1, 5), 1);
  EXPECT_EQ(at(2, 2, 1, 5), 0);  // elements 3 to 5 would hold it, but are never reached
  EXPECT_EQ(at(2, 2, 3, 5), 3);
}

TEST_F(HitTestTest, ThePointIsComparedUnsigned) {
  // A column of -1 is 65535: beyond every right column, never before a left one.
  EXPECT_EQ(at(6, -1), 0);
}

class NoMouseTest : public PickRig {
 protected:
  NoMouseTest() { restartWithoutMouse(); }
};

TEST_F(NoMouseTest, EveryRoutineDoesNothingOrSaysThereIsNoMouse) {
  EXPECT_EQ(p.MouseButtons, 0);
  EXPECT_EQ(MouseReset(pl), 0);
  ShowMouse(pl);
  EXPECT_EQ(MouseCursorShown(pl), 0);
  EXPECT_FALSE(m.mouse.cursorShown);

  mouseReport(m.mouse, 10, 10, 1);  // whatever the terminal says, no driver reads it
  EXPECT_EQ(PollMouse(pl, p), 0);
  EXPECT_EQ(p.ScanCode, 1);  // the place is column 1, row 1
  EXPECT_EQ(p.AsciiCode, 1);
  EXPECT_EQ(p.LeftButton, 0);
  EXPECT_EQ(PollKeyMouse(pl, p), 0);
  EXPECT_EQ(p.MouseState, 0);

  HotspotTable whole{{1, 25, 1, 80}};
  p.Param1 = 1;
  p.LastIndex = 1;
  EXPECT_EQ(HitTest(pl, whole, p), -1);
}

TEST_F(MouseLayerTest, MouseOffMakesTheLayerInert) {
  ShowMouse(pl);
  MouseOff(pl);
  EXPECT_EQ(MouseCursorShown(pl), 0);
  HotspotTable whole{{1, 25, 1, 80}};
  p.Param1 = 1;
  p.LastIndex = 1;
  EXPECT_EQ(HitTest(pl, whole, p), -1);
  mouseReport(m.mouse, 4, 4, 1);
  EXPECT_EQ(PollKeyMouse(pl, p), 0);
  EXPECT_EQ(p.LeftButton, 0);
}

}  // namespace
}  // namespace sslog
