#include "picklist/pick_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pick_rig.h"
#include "picklist/mouse_layer.h"
#include "toolkit/save_restore.h"

namespace sslog {
namespace {

using test::Cell;
using namespace test;  // the key words

constexpr int kText = 0x30;  // the colour set's attributes
constexpr int kHighlight = 0x4F;
constexpr int kMarked = 0x31;
constexpr int kFrameVertical = 179;

// Lines "line 1", "line 2", ... blank-padded to `width`.
ListLines numberedLines(int count, int width = 74) {
  ListLines lines;
  for (int i = 1; i <= count; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "line %d", i);
    std::string line = text;
    line.resize(static_cast<size_t>(width), ' ');
    lines.items.push_back(line);
  }
  return lines;
}

std::string padded(const std::string& text, int width) {
  std::string out = text;
  out.resize(static_cast<size_t>(width), ' ');
  return out;
}

// The list-and-edit box: rows 1..15 across the screen, ended by Enter or ESC.
class PickListTest : public PickRig {
 protected:
  PickListTest() {
    listBox();
    exitKeys.items = {"\r", "\x1b"};
  }

  void listBox() {
    p.Row = 1;
    p.Column = 1;
    p.BottomRow = 15;
    p.RightColumn = 80;
    p.ListItem = 1;
  }

  void pick() {
    run([this] { PickList(pl, p, items, marks, exitKeys, values); });
  }
  void enableMarking() { marks.items.assign(items.items.size(), 0); }

  // The text of line slot `row` of a one-column box, columns 3..78.
  std::string slotText(int row) const { return text(row, 3, 76); }

  ListLines items;
  ListWords marks;  // upper bound 0: no marking
  ListLines exitKeys;
  ListWords values;
};

TEST_F(PickListTest, OneColumnWithABarOnTheRightFrame) {
  items = numberedLines(20);
  p.NoScreenSave = 1;  // the box stays to be looked at
  b.key(kKeyEnter);
  pick();
  EXPECT_EQ(p.ListItem, 1);
  EXPECT_EQ(p.ScanCode, 28);
  EXPECT_EQ(p.AsciiCode, 13);
  EXPECT_EQ(text(1, 1, 1), "┌");
  EXPECT_EQ(text(15, 1, 1), "└");
  EXPECT_EQ(text(2, 2, 1), " ");  // one blank column between the frame and the text
  EXPECT_EQ(slotText(2), padded("line 1", 76));
  EXPECT_EQ(attrs(2, 3, 76), attrRun(kHighlight, 76));
  EXPECT_EQ(slotText(3), padded("line 2", 76));
  EXPECT_EQ(attrs(3, 3, 76), attrRun(kText, 76));
  EXPECT_EQ(slotText(14), padded("line 13", 76));
  EXPECT_EQ(text(2, 79, 1), " ");
  // The bar: arrows on rows 2 and 14 of column 80, the thumb at the top of the trough.
  EXPECT_EQ(chr(2, 80), 24);
  EXPECT_EQ(chr(14, 80), 25);
  EXPECT_EQ(chr(3, 80), 178);
  for (int row = 4; row <= 13; ++row) EXPECT_EQ(chr(row, 80), 176) << row;
  EXPECT_NE(p.ListSignature, 17000);
  EXPECT_NE(p.ListSignature, 0);
}

TEST_F(PickListTest, APageThatHoldsTheWholeListHasNoBar) {
  items = numberedLines(13);
  p.NoScreenSave = 1;
  b.key(kKeyEnter);
  pick();
  for (int row = 2; row <= 14; ++row) EXPECT_EQ(chr(row, 80), kFrameVertical) << row;
  EXPECT_EQ(slotText(14), padded("line 13", 76));
}

TEST_F(PickListTest, ShortLinesGoIntoNewspaperColumnsWithABarBelow) {
  items = numberedLines(50, 20);  // 76 / 20: three columns of 20 + 16 / 3 = 25 cells
  p.NoScreenSave = 1;
  b.key(kKeyEnter);
  pick();
  EXPECT_EQ(text(2, 3, 25), padded("line 1", 25));
  EXPECT_EQ(text(14, 3, 25), padded("line 13", 25));
  EXPECT_EQ(text(2, 28, 25), padded("line 14", 25));
  EXPECT_EQ(text(2, 53, 25), padded("line 27", 25));
  EXPECT_EQ(text(14, 53, 25), padded("line 39", 25));
  EXPECT_EQ(attrs(2, 28, 25), attrRun(kText, 25));
  // The bar on the bottom frame row, the right frame untouched.
  EXPECT_EQ(chr(15, 2), 27);
  EXPECT_EQ(chr(15, 3), 178);
  EXPECT_EQ(chr(15, 4), 176);
  EXPECT_EQ(chr(15, 79), 26);
  for (int row = 2; row <= 14; ++row) EXPECT_EQ(chr(row, 80), kFrameVertical) << row;
}

TEST_F(PickListTest, LinesLongerThanTheBoxAreCut) {
  items.items = {std::string(90, 'x'), "short"};
  p.NoScreenSave = 1;
  b.key(kKeyEnter);
  pick();
  EXPECT_EQ(slotText(2), std::string(76, 'x'));
  EXPECT_EQ(text(2, 79, 1), " ");
  EXPECT_EQ(slotText(3), padded("short", 76));
}

TEST_F(PickListTest, AnEmptyListShowsNoneAndIsEmptyAgainAfter) {
  items.items.assign(5, "");
  p.NoScreenSave = 1;
  b.key(kKeyEnter);
  pick();
  EXPECT_EQ(slotText(2), padded(" None", 76));
  EXPECT_EQ(attrs(2, 3, 76), attrRun(kHighlight, 76));
  EXPECT_EQ(items(1), "");
  EXPECT_EQ(p.ListItem, 1);
}

TEST_F(PickListTest, TheFirstEmptyLineEndsTheList) {
  items.items = {"alpha", "beta", "", "delta"};
  p.NoScreenSave = 1;
  b.key(kKeyEnd);
  b.key(kKeyEnter);
  pick();
  EXPECT_EQ(p.ListItem, 2);
  EXPECT_EQ(slotText(4), std::string(76, ' '));
  EXPECT_EQ(items(4), "delta");
}

struct KeyCase {
  int from;
  bool wrap;
  uint16_t key;
  int to;
};

TEST_F(PickListTest, TheKeysMoveTheHighlight) {
  // 30 lines, 13 a page: a start deep in the list shows lines 14..26 or 27..30.
  const KeyCase cases[] = {
      {1, false, kKeyDown, 2},   {5, false, kKeyUp, 4},      {1, false, kKeyUp, 1},
      {1, true, kKeyUp, 30},     {30, false, kKeyDown, 30},  {30, true, kKeyDown, 1},
      {20, false, kKeyLeft, 7},  {5, false, kKeyLeft, 1},    {1, true, kKeyLeft, 30},
      {5, false, kKeyRight, 18}, {20, false, kKeyRight, 30}, {30, true, kKeyRight, 1},
      {30, false, kKeyRight, 30}, {17, false, kKeyHome, 1},  {3, false, kKeyEnd, 30},
      {20, false, kKeyPgUp, 14}, {14, false, kKeyPgUp, 1},   {1, false, kKeyPgUp, 1},
      {5, false, kKeyPgDn, 13},  {13, false, kKeyPgDn, 26},  {20, false, kKeyPgDn, 26},
      {26, false, kKeyPgDn, 30}, {30, false, kKeyPgDn, 30},
  };
  items = numberedLines(30);
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " key " << (c.key >> 8)
                                    << (c.wrap ? " wrapping" : ""));
    p.ListItem = static_cast<int16_t>(c.from);
    p.WrapAround = c.wrap ? 1 : 0;
    b.key(c.key);
    b.key(kKeyEnter);
    pick();
    EXPECT_EQ(p.ListItem, c.to);
    EXPECT_EQ(p.ListSignature, 0);  // restored: the next call lays out again
  }
}

TEST_F(PickListTest, UpAndDownScrollTheOnePageByOneLine) {
  items = numberedLines(30);
  p.NoScreenSave = 1;
  p.ListItem = 13;
  b.key(kKeyDown);
  b.key(kKeyEnter);
  pick();
  EXPECT_EQ(slotText(2), padded("line 2", 76));
  EXPECT_EQ(slotText(14), padded("line 14", 76));
  EXPECT_EQ(attrs(14, 3, 76), attrRun(kHighlight, 76));

  p.ListSignature = 0;
  p.ListItem = 14;  // lines 14..26 on the page
  b.key(kKeyUp);
  b.key(kKeyEnter);
  pick();
  EXPECT_EQ(p.ListItem, 13);
  EXPECT_EQ(slotText(2), padded("line 13", 76));
  EXPECT_EQ(slotText(14), padded("line 25", 76));
}

TEST_F(PickListTest, OtherKeysMoveThePageOfColumnsByWholeColumns) {
  items = numberedLines(100, 20);  // three columns of 13: 39 lines a page
  p.NoScreenSave = 1;
  b.key(kKeyEnd);
  b.key(kKeyEnter);
  pick();
  EXPECT_EQ(p.ListItem, 100);
  EXPECT_EQ(text(2, 3, 25), padded("line 66", 25));  // 1 + 5 columns of 13
  EXPECT_EQ(text(10, 53, 25), padded("line 100", 25));
  EXPECT_EQ(text(11, 53, 25), std::string(25, ' '));  // slots past the last line are blank
  EXPECT_EQ(text(14, 53, 25), std::string(25, ' '));

  // PgUp to the page's first line, and Up there scrolls by one line.
  p.ListSignature = 0;
  b.key(kKeyPgUp);
  b.key(kKeyUp);
  b.key(kKeyEnter);
  pick();
  EXPECT_EQ(p.ListItem, 65);
  EXPECT_EQ(text(2, 3, 25), padded("line 65", 25));
  EXPECT_EQ(text(2, 28, 25), padded("line 78", 25));
}

TEST_F(PickListTest, ExitKeysAreComparedBeforeTheMoves) {
  items = numberedLines(30);
  exitKeys.items = {"\r", std::string{'\0', 72}};
  p.ListItem = 5;
  b.key(kKeyUp);
  pick();
  EXPECT_EQ(p.ListItem, 5);
  EXPECT_EQ(p.ScanCode, 72);
  EXPECT_EQ(p.AsciiCode, 0);
}

TEST_F(PickListTest, KeysThatDoNothingSoundOnlyWithoutNoBeep) {
  items = numberedLines(5);
  tk.soundOn = true;
  for (const int16_t noBeep : {int16_t{0}, int16_t{11}}) {
    SCOPED_TRACE(noBeep);
    b.tones.clear();
    p.NoBeep = noBeep;
    b.key(kKeyUp);              // line 1, no wrap
    b.key(keyWord(45, 'x'));    // a character key
    b.key(keyWord(59, 0));      // F1
    b.key(kKeySpace);           // no marking: nothing, never a sound
    b.key(kKeyEnter);
    pick();
    EXPECT_EQ(p.ListItem, 1);
    if (noBeep == 0) {
      EXPECT_FALSE(b.tones.empty());
    } else {
      EXPECT_TRUE(b.tones.empty());
    }
  }
  b.tones.clear();
  p.NoBeep = 0;
  b.key(kKeySpace);
  b.key(kKeyEnter);
  pick();
  EXPECT_TRUE(b.tones.empty());
}

TEST_F(PickListTest, TheReleaseOfAClickOnALineChoosesIt) {
  items = numberedLines(5);
  b.click(4, 78);  // line 3, the last column of its slot
  pick();
  EXPECT_EQ(p.ListItem, 3);
  EXPECT_EQ(p.ScanCode, 0);
  EXPECT_EQ(p.AsciiCode, 0);
  EXPECT_EQ(p.LeftButton, 0);
}

// The last line of the list and the last slot of a page are lines like the others: the
// release of a click on one chooses it.
TEST_F(PickListTest, AClickOnTheLastLineChoosesIt) {
  struct Case {
    const char* name;
    int count, width, listItem;
    Cell click;
    int chosen;
  };
  const Case cases[] = {
      {"the last line, a page that holds the whole list", 13, 74, 1, {14, 10}, 13},
      {"the last line of a page with more below", 20, 74, 1, {14, 78}, 13},
      {"the list's last line on its last page", 20, 74, 15, {8, 10}, 20},
      // Lines 14..50 in three columns of 13 rows: line 50 is the 11th of the third.
      {"the list's last line, in the last of the newspaper columns", 50, 20, 49, {12, 60}, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    items = numberedLines(c.count, c.width);
    p.ListItem = static_cast<int16_t>(c.listItem);
    p.ListSignature = 0;
    b.click(c.click.row, c.click.col);
    pick();
    EXPECT_EQ(p.ListItem, c.chosen);
    EXPECT_EQ(p.ScanCode, 0);
    listBox();
  }
}

// The terminal reports the mouse while the box is up, and after it as it did before.
TEST_F(PickListTest, TheMouseIsReportedWhileTheBoxIsUp) {
  for (const bool before : {false, true}) {
    SCOPED_TRACE(before);
    items = numberedLines(5);
    m.mouse.reporting = before;
    bool during = false;
    b.call([&](Machine& mm) { during = mm.mouse.reporting; });
    b.key(kKeyEsc);
    pick();
    EXPECT_TRUE(during);
    EXPECT_EQ(m.mouse.reporting, before);
  }
  restartWithoutMouse();
  listBox();
  m.mouse.reporting = false;
  items = numberedLines(5);
  bool during = true;
  b.call([&](Machine& mm) { during = mm.mouse.reporting; });
  b.key(kKeyEsc);
  pick();
  EXPECT_FALSE(during);  // no mouse: nothing to ask the terminal for
}

TEST_F(PickListTest, ClicksOffTheLinesInsideTheBoxAreIgnored) {
  items = numberedLines(5);
  b.click(4, 79);  // past the slot: the box itself
  b.click(4, 80);  // the right frame: no hotspot without a bar
  b.click(1, 10);  // the top frame
  b.click(9, 10);  // a row below the last line, inside the box
  b.key(kKeyEnter);
  pick();
  EXPECT_EQ(p.ListItem, 1);
  EXPECT_EQ(p.AsciiCode, 13);
}

TEST_F(PickListTest, AClickOnAnEmptySlotOfTheLastPageIsIgnored) {
  items = numberedLines(20);
  p.ListItem = 20;  // lines 14..20, slots 8..13 empty
  b.click(9, 10);
  b.key(kKeyEnter);
  pick();
  EXPECT_EQ(p.ListItem, 20);
  EXPECT_EQ(p.AsciiCode, 13);
}

TEST_F(PickListTest, AClickOnTheBarArrowStepsTheHighlight) {
  items = numberedLines(20);
  b.click(14, 80);
  b.key(kKeyEnter);
  pick();
  EXPECT_EQ(p.ListItem, 2);
  EXPECT_EQ(p.AsciiCode, 13);
}

TEST_F(PickListTest, ADragDownTheTroughGoesToTheLastLine) {
  items = numberedLines(20);
  b.mouse(3, 80, 1);
  b.mouse(13, 80, 1);  // the trough's last cell
  b.mouse(13, 80, 0);
  b.key(kKeyEnter);
  pick();
  EXPECT_EQ(p.ListItem, 20);
}

TEST_F(PickListTest, AClickOnTheBottomBarArrowStepsTheColumns) {
  items = numberedLines(50, 20);
  b.click(15, 79);
  b.key(kKeyEnter);
  pick();
  EXPECT_EQ(p.ListItem, 2);
}

TEST_F(PickListTest, ARightClickStandsForTheKeyItIsSetTo) {
  items = numberedLines(5);
  p.ListItem = 2;
  b.click(5, 10, 2);
  pick();
  EXPECT_EQ(p.ListItem, 2);
  EXPECT_EQ(p.ScanCode, 1);
  EXPECT_EQ(p.AsciiCode, 27);

  p.RightClickScan = 0;
  p.RightClickAscii = 0;
  b.click(5, 10, 2);
  b.key(kKeyEnter);
  pick();
  EXPECT_EQ(p.ListItem, 2);
  EXPECT_EQ(p.AsciiCode, 13);
}

TEST_F(PickListTest, AClickOutsideEndsTheBoxOnlyWhenAskedTo) {
  items = numberedLines(5);
  b.click(20, 10);
  b.key(kKeyEnter);
  pick();
  EXPECT_EQ(p.AsciiCode, 13);

  p.ClickOutsideExits = 1;
  b.click(20, 11);
  pick();
  EXPECT_EQ(p.LeftButton, 1);
  EXPECT_EQ(p.ScanCode, 11);
  EXPECT_EQ(p.AsciiCode, 20);
  EXPECT_EQ(p.ListItem, 1);
}

TEST_F(PickListTest, SpaceMarksTheCurrentLine) {
  items = numberedLines(5);
  enableMarking();
  p.NoScreenSave = 1;
  b.key(kKeySpace);
  b.key(kKeyDown);
  b.key(kKeyDown);
  b.key(kKeySpace);
  b.key(kKeySpace);
  b.key(kKeySpace);
  b.key(kKeyDown);
  b.key(kKeyEnter);
  pick();
  EXPECT_EQ(marks.items, (std::vector<int16_t>{-1, 0, -1, 0, 0}));
  EXPECT_EQ(p.ListItem, 4);
  EXPECT_EQ(attrs(2, 3, 76), attrRun(kMarked, 76));
  EXPECT_EQ(attrs(3, 3, 76), attrRun(kText, 76));
  EXPECT_EQ(attrs(4, 3, 76), attrRun(kMarked, 76));
  EXPECT_EQ(attrs(5, 3, 76), attrRun(kHighlight, 76));

  // A highlighted line that is marked blinks in the highlight colours.
  p.ListSignature = 0;
  p.ListItem = 1;
  b.key(kKeyEnter);
  pick();
  EXPECT_EQ(attrs(2, 3, 76), attrRun(kHighlight | 0x80, 76));
}

TEST_F(PickListTest, DraggingOverLinesMarksEachOnceAndTheReleaseDoesNotEnd) {
  items = numberedLines(6);
  enableMarking();
  b.mouse(3, 10, 1);  // press on line 2
  b.mouse(3, 20, 1);  // along line 2: no second toggle
  b.mouse(4, 10, 1);
  b.mouse(5, 10, 1);
  b.mouse(5, 10, 0);
  b.key(kKeyEnter);
  pick();
  EXPECT_EQ(marks.items, (std::vector<int16_t>{0, -1, -1, -1, 0, 0}));
  EXPECT_EQ(p.ListItem, 4);
  EXPECT_EQ(p.AsciiCode, 13);
}

TEST_F(PickListTest, TwoClicksOnTheSameLineMarkItAndUnmarkIt) {
  items = numberedLines(6);
  enableMarking();
  b.click(3, 10);
  b.click(3, 10);
  b.advance(1);  // keys come before the mouse: let the clicks be read first
  b.advance(1);
  b.advance(1);
  b.key(kKeyEnter);
  pick();
  EXPECT_EQ(marks(2), 0) << "the second press on line 2 was not seen";
  EXPECT_EQ(p.ListItem, 2);
}

TEST_F(PickListTest, TheScreenUnderTheBoxComesBack) {
  items = numberedLines(20);
  pattern();
  const std::vector<uint8_t> before = m.video.mem;
  p.Param2 = 5;
  b.key(kKeyDown);
  b.call([this](Machine&) { EXPECT_EQ(slotText(3), padded("line 2", 76)); });
  b.key(kKeyEnter);
  pick();
  EXPECT_TRUE(changedCells(before).empty());
  EXPECT_EQ(p.ListSignature, 0);
  EXPECT_EQ(p.Param2, 0);
  EXPECT_EQ(p.ListItem, 2);
  for (const auto& block : tk.saved.blocks) EXPECT_TRUE(block.empty());  // no block kept
}

TEST_F(PickListTest, AnUnchangedListOnABoxKeptOnScreenGoesOnWithoutDrawing) {
  items = numberedLines(20);
  p.NoScreenSave = 1;
  b.key(kKeyDown);
  b.key(kKeyDown);
  b.key(kKeyEnter);
  pick();
  const int32_t signature = p.ListSignature;
  const std::vector<uint8_t> before = m.video.mem;

  p.ListItem = 9;  // not read: the box goes on from line 3
  b.key(kKeyEnter);
  pick();
  EXPECT_TRUE(changedCells(before).empty());
  EXPECT_EQ(p.ListItem, 3);
  EXPECT_EQ(p.ListSignature, signature);

  // A move within the page redraws the old and the new line only.
  b.key(kKeyDown);
  b.key(kKeyEnter);
  pick();
  std::vector<Cell> lines = rowCells(4, 3, 78);
  const std::vector<Cell> line4 = rowCells(5, 3, 78);
  lines.insert(lines.end(), line4.begin(), line4.end());
  EXPECT_EQ(changedCells(before), lines);
  EXPECT_EQ(p.ListItem, 4);
}

TEST_F(PickListTest, ABoxThatCannotSaveTheScreenReturnsAtOnce) {
  ToolkitParams q = p;
  for (int i = 0; i < kSavedBlockSlots; ++i) {
    q.SaveSegment = 0;
    ASSERT_NE(SaveRect(tk, q), -1);
  }
  items.items.assign(3, "");
  pattern();
  const std::vector<uint8_t> before = m.video.mem;
  ShowMouse(pl);
  p.ListItem = 7;
  p.ScanCode = 44;
  pick();  // no key in the script: a box that waited would run out of it
  EXPECT_TRUE(changedCells(before).empty());
  EXPECT_EQ(items(1), "");
  EXPECT_EQ(p.ListItem, 7);
  EXPECT_EQ(p.ScanCode, 44);
  EXPECT_EQ(MouseCursorShown(pl), -1);
}

TEST_F(PickListTest, ThePointerIsShownWhileWaitingAndLeftAsItWas) {
  items = numberedLines(5);
  for (const bool shownBefore : {false, true}) {
    shownBefore ? ShowMouse(pl) : HideMouse(pl);
    bool shownWhileWaiting = false;
    b.call([&](Machine&) { shownWhileWaiting = m.mouse.cursorShown; });
    b.key(kKeyEnter);
    pick();
    EXPECT_TRUE(shownWhileWaiting);
    EXPECT_EQ(MouseCursorShown(pl), shownBefore ? -1 : 0);
    EXPECT_EQ(m.mouse.cursorShown, shownBefore);
  }
}

class PickListNoMouseTest : public PickListTest {
 protected:
  PickListNoMouseTest() {
    restartWithoutMouse();
    listBox();
  }
};

TEST_F(PickListNoMouseTest, OnlyTheKeysAct) {
  items = numberedLines(20);
  b.click(4, 10);
  b.key(kKeyDown);
  b.key(kKeyEnter);
  pick();
  EXPECT_EQ(p.ListItem, 2);
  EXPECT_EQ(p.LeftButton, 0);
}

}  // namespace
}  // namespace sslog
