#include "picklist/scroll_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "pick_rig.h"
#include "picklist/mouse_layer.h"

namespace sslog {
namespace {

using test::Cell;

constexpr int kThumb = 178;
constexpr int kTrough = 176;
constexpr int kHighlight = 0x4F;  // the colour set's highlight and marked attributes
constexpr int kMarked = 0x31;

class ScrollBarTest : public test::PickRig {
 protected:
  // The pointer is shown, as the pick list shows it while it waits: clicks are taken.
  ScrollBarTest() {
    box(1, 1, 15, 80);
    ShowMouse(pl);
  }

  void box(int top, int left, int bottom, int right) {
    p.Row = static_cast<int16_t>(top);
    p.Column = static_cast<int16_t>(left);
    p.BottomRow = static_cast<int16_t>(bottom);
    p.RightColumn = static_cast<int16_t>(right);
  }

  // The bar as the pick list calls it: after its own look at the keys and the mouse, whose
  // press the bar then follows.
  void bar(int16_t kind, int16_t total, int16_t position) {
    total_ = total;
    position_ = position;
    callersLook(position);
    ScrollBar(pl, p, kind, total_, position_);
  }
  // The pick list shows the pointer while it waits (the bar hides it again as it ends).
  void callersLook(int16_t position) {
    ShowMouse(pl);
    if (position >= 0 && p.MouseButtons != 0) PollKeyMouse(pl, p);
  }

  // The right-hand bar of rows 1..15: arrows on rows 2 and 14, trough rows 3..13.
  int thumbRow() const {
    int found = 0;
    for (int row = 3; row <= 13; ++row) {
      if (chr(row, 80) == kThumb) {
        EXPECT_EQ(found, 0) << "a second thumb on row " << row;
        found = row;
      }
    }
    return found;
  }

  int16_t total_ = 0;
  int16_t position_ = 0;
};

// One kind of bar on the box rows 5..12 x columns 10..30: its cells from the first arrow
// to the second.
struct KindCase {
  int16_t kind;
  bool vertical;
  int line;  // row of a horizontal bar, column of a vertical one
  int from, to;
  int firstArrow, secondArrow;
};

TEST_F(ScrollBarTest, EachKindLiesBetweenTheCornersOfItsSide) {
  const KindCase cases[] = {
      {kBarTop, false, 5, 11, 29, 27, 26},
      {kBarBottom, false, 12, 11, 29, 27, 26},
      {kBarLeft, true, 10, 6, 11, 24, 25},
      {kBarRight, true, 30, 6, 11, 24, 25},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.kind);
    pattern();
    const std::vector<uint8_t> before = m.video.mem;
    box(5, 10, 12, 30);
    bar(c.kind, 10, -1);
    std::vector<Cell> cells;
    for (int i = c.from; i <= c.to; ++i) cells.push_back(c.vertical ? Cell{i, c.line} : Cell{c.line, i});
    EXPECT_EQ(changedCells(before), cells);
    for (size_t i = 0; i < cells.size(); ++i) {
      const Cell at = cells[i];
      const int expectChr = i == 0 ? c.firstArrow
                            : i + 1 == cells.size() ? c.secondArrow
                            : i == 1 ? kThumb  // position 1: trough cell 1
                                     : kTrough;
      EXPECT_EQ(chr(at.row, at.col), expectChr) << at;
      EXPECT_EQ(attr(at.row, at.col), i == 1 ? kMarked : kHighlight) << at;
    }
  }
}

TEST_F(ScrollBarTest, TwoCellsGetTheArrowsOnlyAndFewerGetNothing) {
  pattern();
  std::vector<uint8_t> before = m.video.mem;
  box(5, 10, 8, 30);  // S - 1 = 2
  bar(kBarRight, 0, -1);
  EXPECT_EQ(changedCells(before), (std::vector<Cell>{{6, 30}, {7, 30}}));
  EXPECT_EQ(chr(6, 30), 24);
  EXPECT_EQ(chr(7, 30), 25);
  EXPECT_EQ(total_, 0);  // no trough: the total is left alone

  before = m.video.mem;
  box(5, 10, 7, 30);  // S - 1 = 1
  bar(kBarRight, 10, -1);
  box(5, 10, 12, 11);
  bar(kBarBottom, 10, -1);
  EXPECT_TRUE(changedCells(before).empty());
}

TEST_F(ScrollBarTest, TheThumbSitsInProportionHalvesGoingToTheEvenCell) {
  struct Case {
    int16_t total, position;
    int cell;  // trough cell 1..11
  };
  const Case cases[] = {
      {22, 1, 1},   {22, 2, 1},   {22, 5, 2},  // 2.5 goes to 2
      {22, 7, 4},                              // 3.5 goes to 4
      {22, 22, 11}, {100, 1, 1},  {100, 100, 11},
      {5, 3, 7},    {5, 5, 11},   {1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.position << " of " << c.total);
    videoSetMode(m.video, 3);
    bar(kBarRight, c.total, static_cast<int16_t>(-c.position));
    EXPECT_EQ(thumbRow(), c.cell + 2);
  }
}

TEST_F(ScrollBarTest, ATotalBelowOneIsRaisedAndWrittenBack) {
  bar(kBarRight, 0, -1);
  EXPECT_EQ(total_, 1);
  EXPECT_EQ(thumbRow(), 3);
}

TEST_F(ScrollBarTest, ABarOnScreenHasOnlyItsThumbCellsRedrawn) {
  bar(kBarRight, 22, -1);
  std::vector<uint8_t> before = m.video.mem;
  bar(kBarRight, 22, -22);
  EXPECT_EQ(changedCells(before), (std::vector<Cell>{{3, 80}, {13, 80}}));
  EXPECT_EQ(attr(3, 80), kHighlight);
  EXPECT_EQ(attr(13, 80), kMarked);
  before = m.video.mem;
  bar(kBarRight, 22, -22);
  EXPECT_TRUE(changedCells(before).empty());

  // The horizontal bar is found by its thumb.
  bar(kBarBottom, 76, -1);
  before = m.video.mem;
  bar(kBarBottom, 76, -76);
  EXPECT_EQ(changedCells(before), (std::vector<Cell>{{15, 3}, {15, 78}}));
}

TEST_F(ScrollBarTest, ABarOverwrittenIsDrawnWhole) {
  bar(kBarRight, 22, -11);
  // Text over the top arrow: the bar no longer shows, so all of it comes back.
  m.video.mem[(80 + 79) * 2] = 'x';
  m.video.mem[(8 * 80 + 79) * 2] = 'x';
  bar(kBarRight, 22, -11);
  EXPECT_EQ(chr(2, 80), 24);
  EXPECT_EQ(chr(9, 80), kTrough);
  EXPECT_EQ(thumbRow(), 8);  // 11 / 2 = 5.5: cell 6
}

TEST_F(ScrollBarTest, ANegativePositionNeverLooksAtTheMouse) {
  mouseReport(m.mouse, 14, 80, 1);  // the down arrow held
  p.MouseState = 7;
  bar(kBarRight, 22, -5);
  EXPECT_EQ(position_, -5);
  EXPECT_EQ(m.mouse.latched.size(), 1u);
  EXPECT_EQ(p.MouseState, 7);
}

TEST_F(ScrollBarTest, AClickOnAnArrowStepsOnce) {
  struct Case {
    int row;
    int16_t from, to, state;
  };
  for (const Case c : {Case{2, 5, 4, -1}, Case{14, 5, 6, 1}, Case{2, 1, 1, -1},
                       Case{14, 22, 22, 1}}) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " from " << c.from);
    b.click(c.row, 80);
    run([&] { bar(kBarRight, 22, c.from); });
    EXPECT_EQ(position_, c.to);
    EXPECT_EQ(p.MouseState, c.state);
    EXPECT_EQ(thumbRow(), c.to == 1 ? 3 : static_cast<int>(std::nearbyint(c.to / 2.0)) + 2);
    EXPECT_TRUE(m.mouse.latched.empty());
  }
}

TEST_F(ScrollBarTest, HoldingAnArrowStepsOncePerCallAndStopsAtTheTotal) {
  b.mouse(14, 80, 1);  // pressed and never released
  run([&] {
    int16_t position = 19;
    for (int call = 1; call <= 5; ++call) {
      int16_t total = 22;
      callersLook(position);
      ScrollBar(pl, p, kBarRight, total, position);
      EXPECT_EQ(position, std::min(19 + call, 22)) << "call " << call;
      EXPECT_EQ(p.MouseState, 1);
    }
  });
  EXPECT_EQ(thumbRow(), 13);
}

TEST_F(ScrollBarTest, ADragInTheTroughFollowsThePointerOffTheBar) {
  b.mouse(3, 80, 1);  // pressed on trough cell 1
  b.mouse(8, 40, 1);  // dragged to row 8, well left of the bar
  b.mouse(8, 40, 0);
  run([&] { bar(kBarRight, 22, 20); });
  EXPECT_EQ(position_, 12);  // trough cell 6 of 11, two lines a cell
  EXPECT_EQ(p.MouseState, 0);
  EXPECT_EQ(thumbRow(), 8);
}

TEST_F(ScrollBarTest, ReleasingOnAnArrowAfterADragStepsOnceMore) {
  b.mouse(8, 80, 1);
  b.mouse(14, 80, 1);
  b.mouse(14, 80, 0);
  run([&] { bar(kBarRight, 22, 1); });
  EXPECT_EQ(position_, 13);
  EXPECT_EQ(p.MouseState, 1);
}

TEST_F(ScrollBarTest, ARightClickEndsWithoutAStep) {
  for (const int row : {14, 8}) {
    b.click(row, 80, 2);
    run([&] { bar(kBarRight, 22, 5); });
    EXPECT_EQ(position_, 5);
    EXPECT_EQ(thumbRow(), 4);  // 5 / 2 = 2.5: cell 2
  }
}

TEST_F(ScrollBarTest, TwoArrowsWithoutATroughStillStep) {
  box(5, 10, 8, 30);
  b.click(7, 30);
  run([&] { bar(kBarRight, 3, 2); });
  EXPECT_EQ(position_, 3);
  EXPECT_EQ(p.MouseState, 1);
}

TEST_F(ScrollBarTest, WithoutAMouseTheBarIsOnlyDrawn) {
  p.MouseButtons = 0;
  mouseReport(m.mouse, 14, 80, 1);
  bar(kBarRight, 22, 5);
  EXPECT_EQ(position_, 5);
  EXPECT_EQ(chr(14, 80), 25);
  EXPECT_EQ(m.mouse.latched.size(), 1u);
}

TEST_F(ScrollBarTest, ThePointerIsHiddenWhenTheBarReturns) {
  ShowMouse(pl);
  bar(kBarRight, 22, -5);
  EXPECT_EQ(MouseCursorShown(pl), 0);
}

}  // namespace
}  // namespace sslog
