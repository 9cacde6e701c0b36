/*
 * Saves rectangles of a patterned 25 x 80 screen, writes over them, puts them back and compares
 * the video memory cell by cell. The fixture's helpers fill the one parameter block p. SaveRect
 * copies the cells into a slot of tk.saved.blocks and reports the slot's handle in p.SaveSegment,
 * and RestoreRect takes that handle back and frees the slot unless told to keep it. Because p
 * lives from call to call, the helpers set the handle and option fields again each time, and a
 * test that calls SaveRect or RestoreRect directly must do so itself. Refused calls are checked
 * for what they must leave alone: the screen, the held blocks and the handle.
 */
#include "toolkit/save_restore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "toolkit/text_output.h"

namespace sslog {
namespace {

struct Area {
  int top, left, bottom, right;  // 1-based, inclusive
  // Both limits count as inside, so {5, 5, 9, 20} spans 5 rows and 16 columns.
  bool contains(int row, int col) const {
    return row >= top && row <= bottom && col >= left && col <= right;
  }
};

// Reads a header word stored low byte first. The cast to int16_t brings back the sign: bytes 34h
// 12h give 1234h, FFh FFh give -1.
int word(const std::vector<uint8_t>& block, size_t at) {
  return static_cast<int16_t>(block[at] | (block[at + 1] << 8));
}

// A 25 x 80 screen where every cell differs from its neighbours, the toolkit attached,
// and the parameter block as the program sets it for a save: no shadow unless a test asks.
class SaveRestoreFixture : public ::testing::Test {
 protected:
  SaveRestoreFixture() {
    headlessMachine(m, b);
    ToolkitAttach(tk, m);
    p.ScreenRows = 25;
    p.ScreenColumns = 80;
    // Characters run from '!' to 'z' (33 to 122) and attributes from 0 to 250. The two cycles of
    // 90 and 251 share no factor, so a character and attribute pair comes back only after 22590
    // cells, far more than the 2000 on the screen: a cell put back in the wrong place shows up.
    for (size_t i = 0; i < m.video.mem.size() / 2; ++i) {
      m.video.mem[2 * i] = static_cast<uint8_t>('!' + i % 90);
      m.video.mem[2 * i + 1] = static_cast<uint8_t>(i % 251);
    }
  }

  // Byte offset of a cell's character from its 1-based place; the attribute is the byte after it.
  // Row 2, column 3 gives (80 + 2) * 2 = 164.
  static size_t at(int row, int col) { return static_cast<size_t>(((row - 1) * 80 + col - 1) * 2); }

  // The same four fields serve SaveRect and DrawBox, and PrintAt takes its place from Row and
  // Column, so a test that draws after a save must set them again.
  void rect(int top, int left, int bottom, int right) {
    p.Row = static_cast<int16_t>(top);
    p.Column = static_cast<int16_t>(left);
    p.BottomRow = static_cast<int16_t>(bottom);
    p.RightColumn = static_cast<int16_t>(right);
  }

  // A shadow two columns wide and one row high, cast to the right and below (position 0).
  void startupShadow() {
    p.ShadowAttr = 8;
    p.ShadowPosition = 0;
    p.ShadowWidth = 2;
    p.ShadowHeight = 1;
  }

  // SaveSegment 0 asks for a new block; a handle left there from an earlier call would ask for
  // that block to be used again. A test of reuse therefore calls SaveRect itself.
  int16_t save(int top, int left, int bottom, int right, int16_t tag = 0) {
    rect(top, left, bottom, right);
    p.Param1 = tag;
    p.SaveSegment = 0;
    p.SaveOffset = 0;
    return SaveRect(tk, p);
  }

  // Param2 is 0 here, so the cells go back where they came from. With keep at 0 a successful
  // restore also frees the block, and the handle is then void.
  int16_t restore(int16_t handle, int16_t keep = 0) {
    p.SaveSegment = handle;
    p.SaveOffset = 0;
    p.Param1 = keep;
    p.Param2 = 0;
    return RestoreRect(tk, p);
  }

  // Writes over every cell of an area, characters and attributes both.
  void scribble(const Area& a) {
    // Leaves the saved blocks alone, so whatever differs from B1h afterwards was put back by a
    // restore.
    for (int row = a.top; row <= a.bottom; ++row) {
      for (int col = a.left; col <= a.right; ++col) {
        m.video.mem[at(row, col)] = 0xB1;  // no pattern cell holds this
        m.video.mem[at(row, col) + 1] = 0x4E;
      }
    }
  }

  // A free slot is an empty vector; a held one has at least its 30-byte header.
  bool heldNone() const {
    for (const auto& block : tk.saved.blocks) {
      if (!block.empty()) return false;
    }
    return true;
  }

  HeadlessBackend b;
  Machine m;
  Toolkit tk;
  ToolkitParams p;
};

// Two names for the one fixture, so that saving and restoring report as separate suites.
class SaveRectTest : public SaveRestoreFixture {};
class RestoreRectTest : public SaveRestoreFixture {};

// The shadow would reach row 26 and column 82, so it adds nothing and the block holds just the
// screen: 25 x 80 x 2 = 4000 cell bytes and 30 of header make 4030, rounded up to 4032.
TEST_F(SaveRectTest, WholeScreenWithStartupShadowSavesEachCellOnce) {
  startupShadow();
  // A value no call here returns, so the 0 expected below must have been written by the save.
  tk.ToolkitError = 99;
  p.SaveOffset = 7;
  const int16_t handle = save(1, 1, 25, 80, 0x1234);
  EXPECT_EQ(handle, kSavedBlockBase);
  EXPECT_EQ(tk.ToolkitError, 0);
  EXPECT_EQ(p.SaveSegment, handle);
  EXPECT_EQ(p.SaveOffset, 0);
  EXPECT_EQ(p.ResultSize, 4032);
  const auto& block = tk.saved.blocks[0];
  ASSERT_EQ(block.size(), 4032u);
  const std::vector<uint8_t> header(block.begin(), block.begin() + 30);
  const std::vector<uint8_t> want = {
      0xDE, 0xAD, 0xBE, 0xEF,               // signature
      0x34, 0x12,                           // tag
      0,    0,    24,   0,    0, 0, 79, 0,  // rows 0..24, columns 0..79
      0xC0, 0x0F,                           // 4032 bytes
      0,    0,    0,    0,    0, 0, 0,  0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(header, want);
  EXPECT_TRUE(std::equal(m.video.mem.begin(), m.video.mem.end(), block.begin() + 30));
  // The two bytes added by rounding up to a multiple of 16 are zero.
  EXPECT_EQ(block[4030], 0);
  EXPECT_EQ(block[4031], 0);
}

// The blocks are not freed between cases, so each case gets a slot of its own and the slot is
// found from the handle.
TEST_F(SaveRectTest, BlockHoldsTheRectangleRowByRowInARoundedSize) {
  struct Case {
    Area r;
    int32_t size;
  };
  const std::vector<Case> cases = {
      {{2, 3, 4, 7}, 64},      // 30 cell bytes + 30 = 60
      {{1, 1, 1, 1}, 32},      // 2 + 30, already a multiple of 16
      {{10, 10, 10, 17}, 48},  // 16 + 30 = 46
      {{25, 80, 25, 80}, 32},  // the last cell alone
      {{3, 60, 12, 80}, 464},  // 420 + 30 = 450, rounded up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.r.top << "," << c.r.left << ".." << c.r.bottom << "," << c.r.right);
    const int16_t handle = save(c.r.top, c.r.left, c.r.bottom, c.r.right);
    ASSERT_GE(handle, kSavedBlockBase);
    const auto& block = tk.saved.blocks[static_cast<size_t>(handle - kSavedBlockBase)];
    EXPECT_EQ(p.ResultSize, c.size);
    ASSERT_EQ(static_cast<int32_t>(block.size()), c.size);
    // The header counts rows and columns from 0, and the order is top, bottom, left, right, not
    // that of Area.
    EXPECT_EQ(word(block, 6), c.r.top - 1);
    EXPECT_EQ(word(block, 8), c.r.bottom - 1);
    EXPECT_EQ(word(block, 10), c.r.left - 1);
    EXPECT_EQ(word(block, 12), c.r.right - 1);
    EXPECT_EQ(word(block, 14), c.size);
    // Cells follow the header without gaps between rows, so one running offset covers the whole
    // rectangle.
    size_t offset = 30;
    for (int row = c.r.top; row <= c.r.bottom; ++row) {
      for (int col = c.r.left; col <= c.r.right; ++col, offset += 2) {
        ASSERT_EQ(block[offset], m.video.mem[at(row, col)]) << row << "," << col;
        ASSERT_EQ(block[offset + 1], m.video.mem[at(row, col) + 1]) << row << "," << col;
      }
    }
  }
}

// Rows and columns are judged apart, and a part that does not fit is dropped whole, not trimmed.
// For {1, 1, 24, 79} the shadow's row 25 fits, but its columns would end at 81, so the saved right
// column stays 79 and not 80.
TEST_F(SaveRectTest, ShadowWidensTheRectangleWhereItStillFits) {
  struct Case {
    const char* name;
    Area r;
    int16_t position;
    Area saved;
    int16_t shadowAttr = 8;
  };
  const std::vector<Case> cases = {
      {"right and below", {5, 10, 10, 30}, 0, {5, 10, 11, 32}},
      {"left and below", {5, 10, 10, 30}, 1, {5, 8, 11, 30}},
      {"right and above", {5, 10, 10, 30}, 2, {4, 10, 10, 32}},
      {"left and above", {5, 10, 10, 30}, 3, {4, 8, 10, 30}},
      {"position 4 casts no shadow", {5, 10, 10, 30}, 4, {5, 10, 10, 30}},
      {"ShadowAttr 0", {5, 10, 10, 30}, 0, {5, 10, 10, 30}, 0},
      {"only the rows fit", {1, 1, 24, 79}, 0, {1, 1, 25, 79}},
      {"only the columns fit", {1, 1, 25, 78}, 0, {1, 1, 25, 80}},
      {"only the rows above fit", {2, 2, 5, 5}, 3, {1, 2, 5, 5}},
  };
  startupShadow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.ShadowAttr = c.shadowAttr;
    p.ShadowPosition = c.position;
    const int16_t handle = save(c.r.top, c.r.left, c.r.bottom, c.r.right);
    ASSERT_GE(handle, kSavedBlockBase);
    const auto& block = tk.saved.blocks[static_cast<size_t>(handle - kSavedBlockBase)];
    EXPECT_EQ(word(block, 6), c.saved.top - 1);
    EXPECT_EQ(word(block, 8), c.saved.bottom - 1);
    EXPECT_EQ(word(block, 10), c.saved.left - 1);
    EXPECT_EQ(word(block, 12), c.saved.right - 1);
    restore(handle);
  }
}

// A refused save takes no slot and leaves ResultSize as it was; 77 is there to show that. With
// ScreenRows 0 even a small rectangle lies off the screen.
TEST_F(SaveRectTest, RectangleThatIsEmptyOrOffTheScreenIsRefused) {
  struct Case {
    const char* name;
    Area r;
    int16_t screenRows = 25;
  };
  const std::vector<Case> cases = {
      {"bottom above top", {5, 5, 4, 10}},
      {"right left of left", {5, 10, 8, 9}},
      {"row 0", {0, 1, 5, 5}},
      {"column 0", {1, 0, 5, 5}},
      {"below the last row", {20, 1, 26, 5}},
      {"past the last column", {1, 70, 5, 81}},
      {"screen size not yet known", {1, 1, 5, 5}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.ScreenRows = c.screenRows;
    p.ResultSize = 77;
    EXPECT_EQ(save(c.r.top, c.r.left, c.r.bottom, c.r.right), -1);
    EXPECT_EQ(tk.ToolkitError, -1);
    EXPECT_EQ(p.SaveSegment, 0);
    EXPECT_EQ(p.ResultSize, 77);
    EXPECT_TRUE(heldNone());
  }
}

TEST_F(SaveRectTest, FiftyBlocksFillTheTableAndFreeingOneMakesRoom) {
  for (int i = 0; i < kSavedBlockSlots; ++i) {
    ASSERT_EQ(save(1, 1, 2, 2), kSavedBlockBase + i);
  }
  // A full table also returns -1, but ToolkitError is then 8, which tells it from a bad rectangle,
  // where both are -1.
  EXPECT_EQ(save(1, 1, 2, 2), -1);
  EXPECT_EQ(tk.ToolkitError, 8);
  EXPECT_EQ(p.SaveSegment, 0);

  // The twentieth slot, in the middle of the table: the next save must find the gap, as there is
  // no room after the last block.
  const int16_t freed = static_cast<int16_t>(kSavedBlockBase + 19);
  ASSERT_EQ(restore(freed), 0);
  EXPECT_EQ(save(3, 3, 4, 4), freed);
  EXPECT_EQ(tk.ToolkitError, 0);
}

TEST_F(SaveRectTest, HeldBlockGivenBackIsReusedAtItsNewSize) {
  const int16_t handle = save(2, 2, 3, 3);
  ASSERT_EQ(handle, kSavedBlockBase);
  const auto original = m.video.mem;
  rect(5, 5, 9, 20);
  p.SaveSegment = handle;
  p.SaveOffset = 0;
  EXPECT_EQ(SaveRect(tk, p), handle);
  EXPECT_EQ(p.ResultSize, 192);  // 2 x 16 x 5 + 30 = 190
  EXPECT_EQ(tk.saved.blocks[0].size(), 192u);
  EXPECT_TRUE(tk.saved.blocks[1].empty());

  // Covers both the old rectangle and the new one, so the loop can show that cells saved only the
  // first time are gone from the block.
  scribble({2, 2, 9, 20});
  ASSERT_EQ(restore(handle), 0);
  for (int row = 2; row <= 9; ++row) {
    for (int col = 2; col <= 20; ++col) {
      // Comparing characters is enough: B1h is in no pattern cell, so a cell equals the original
      // exactly when it was restored.
      const bool restored = Area{5, 5, 9, 20}.contains(row, col);
      EXPECT_EQ(m.video.mem[at(row, col)] == original[at(row, col)], restored) << row << "," << col;
    }
  }
}

// A SaveSegment that is neither 0 nor a held handle is an error, not a request for a new block.
// The free slot after the held one is refused too, and the handle field keeps the caller's value.
TEST_F(SaveRectTest, SegmentThatIsNoHeldBlockIsRefused) {
  const int16_t held = save(1, 1, 2, 2);
  const auto block = tk.saved.blocks[0];
  for (const int16_t segment : {int16_t{0x1234}, int16_t{-1}, static_cast<int16_t>(held + 1),
                                static_cast<int16_t>(kSavedBlockBase + kSavedBlockSlots)}) {
    SCOPED_TRACE(testing::Message() << "segment " << segment);
    rect(3, 3, 4, 4);
    p.SaveSegment = segment;
    p.SaveOffset = 0;
    EXPECT_EQ(SaveRect(tk, p), -1);
    EXPECT_EQ(tk.ToolkitError, -1);
    EXPECT_EQ(p.SaveSegment, segment);
    EXPECT_TRUE(tk.saved.blocks[1].empty());
    EXPECT_EQ(tk.saved.blocks[0], block);
  }
}

TEST_F(RestoreRectTest, ProgramsFullScreenViewComesBackAndItsBlockIsFreed) {
  startupShadow();
  const auto original = m.video.mem;
  const int16_t handle = save(1, 1, 25, 80);
  // The view: a box with its shadow and some text over it.
  rect(3, 5, 12, 60);
  p.FrameStyle = 2;
  p.FrameAttr = 0x1F;
  p.TextAttr = 0x17;
  DrawBox(tk, p);
  p.TextAttr = 0x1E;
  PrintAt(tk, "a view", p);
  // Without a visible change here the comparison after the restore would prove nothing.
  ASSERT_NE(m.video.mem, original);

  tk.ToolkitError = 99;
  EXPECT_EQ(restore(handle), 0);
  EXPECT_EQ(tk.ToolkitError, 0);
  EXPECT_EQ(m.video.mem, original);
  EXPECT_TRUE(heldNone());

  // The same handle a second time finds no block and leaves the screen alone.
  scribble({1, 1, 2, 80});
  const auto scribbled = m.video.mem;
  EXPECT_EQ(restore(handle), -1);
  EXPECT_EQ(tk.ToolkitError, -1);
  EXPECT_EQ(m.video.mem, scribbled);
}

TEST_F(RestoreRectTest, KeptBlockRestoresAnyNumberOfTimes) {
  const auto original = m.video.mem;
  const int16_t handle = save(4, 10, 8, 30, 0);
  for (int i = 0; i < 3; ++i) {
    scribble({1, 1, 25, 80});
    ASSERT_EQ(restore(handle, 1), 0) << "restore " << i;
    for (int row = 4; row <= 8; ++row) {
      for (int col = 10; col <= 30; ++col) {
        ASSERT_EQ(m.video.mem[at(row, col)], original[at(row, col)]) << row << "," << col;
        ASSERT_EQ(m.video.mem[at(row, col) + 1], original[at(row, col) + 1]) << row << "," << col;
      }
    }
    EXPECT_EQ(m.video.mem[at(3, 10)], 0xB1);  // nothing outside the rectangle comes back
  }
  // Keeping is decided at each restore: this one succeeds and frees the block, so the next finds
  // none.
  EXPECT_EQ(restore(handle, 0), 0);
  EXPECT_EQ(restore(handle, 0), -1);
}

// The target is the new top left corner, and the whole rectangle must fit. From 23,77 it ends at
// 25,80, the last cell; from 24,20 it would end at row 26 and from 10,78 at column 81.
TEST_F(RestoreRectTest, PutsTheCellsBackElsewhereOrRefusesToLeaveTheScreen) {
  const auto original = m.video.mem;
  const int16_t handle = save(2, 2, 4, 5);  // 3 rows, 4 columns
  struct Case {
    int16_t row, col;
    int16_t result;
  };
  const std::vector<Case> cases = {
      {10, 20, 0}, {23, 77, 0}, {24, 20, -2}, {10, 78, -2}, {0, 20, -2}, {10, 0, -2}, {-3, -3, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "to " << c.row << "," << c.col);
    // Clears away the copy the previous case put on the screen; the block is kept by Param1 and
    // serves all cases.
    m.video.mem = original;
    p.SaveSegment = handle;
    p.SaveOffset = 0;
    p.Param1 = 1;
    // Param2 set to 1 makes the restore use Param3 and Param4 as the target row and column.
    p.Param2 = 1;
    p.Param3 = c.row;
    p.Param4 = c.col;
    EXPECT_EQ(RestoreRect(tk, p), c.result);
    EXPECT_EQ(tk.ToolkitError, c.result);
    if (c.result != 0) {
      EXPECT_EQ(m.video.mem, original);
      continue;
    }
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        const bool target = Area{c.row, c.col, c.row + 2, c.col + 3}.contains(row, col);
        // Maps a target cell back to its source in the rectangle saved from 2,2: with the target
        // at 10,20, cell 11,22 must hold what was at 3,4. Cells outside the target must be
        // unchanged.
        const size_t from = target ? at(row - c.row + 2, col - c.col + 2) : at(row, col);
        ASSERT_EQ(m.video.mem[at(row, col)], original[from]) << row << "," << col;
        ASSERT_EQ(m.video.mem[at(row, col) + 1], original[from + 1]) << row << "," << col;
      }
    }
  }
  // A refused target keeps the block: it still goes back where it came from.
  scribble({2, 2, 4, 5});
  // The last case was refused, so apart from the scribble the screen is the original, and the
  // restore has to make it whole again.
  EXPECT_EQ(restore(handle), 0);
  EXPECT_EQ(m.video.mem, original);
}

TEST_F(RestoreRectTest, WithoutASignedBlockNothingChanges) {
  const int16_t held = save(2, 2, 4, 5);
  const int16_t damaged = save(6, 6, 8, 8);
  // Spoils the last of the four signature bytes, leaving the slot occupied but its block unsigned.
  tk.saved.blocks[static_cast<size_t>(damaged - kSavedBlockBase)][3] = 0;
  // Makes the screen differ from both blocks, so a restore that wrongly went ahead would be seen.
  scribble({1, 1, 25, 80});
  const auto screen = m.video.mem;
  const auto blocks = tk.saved.blocks;
  struct Case {
    const char* name;
    int16_t segment, offset;
  };
  const std::vector<Case> cases = {
      {"the handle of a failed save", -1, 0},
      {"no block", 0, 0},
      {"a free slot", static_cast<int16_t>(damaged + 1), 0},
      {"past the table", static_cast<int16_t>(kSavedBlockBase + kSavedBlockSlots), 0},
      {"below the table", static_cast<int16_t>(kSavedBlockBase - 1), 0},
      {"damaged signature", damaged, 0},
      {"not the block's start", held, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.SaveSegment = c.segment;
    p.SaveOffset = c.offset;
    // Asks for the block to be freed, so unchanged blocks show that a refused restore frees
    // nothing.
    p.Param1 = 0;
    p.Param2 = 0;
    EXPECT_EQ(RestoreRect(tk, p), -1);
    EXPECT_EQ(tk.ToolkitError, -1);
    EXPECT_EQ(m.video.mem, screen);
    EXPECT_EQ(tk.saved.blocks, blocks);
  }
}

// The inner rectangle lies within the box, so its block holds part of the box and the outer block
// holds the screen from before it. They are restored innermost first; the other way round the
// inner restore would put box cells back on the clean screen.
TEST_F(RestoreRectTest, NestedSavesAreIndependent) {
  const auto original = m.video.mem;
  const int16_t outer = save(1, 1, 25, 80);
  rect(3, 5, 12, 60);
  p.FrameStyle = 1;
  p.FrameAttr = 0x1F;
  p.TextAttr = 0x17;
  DrawBox(tk, p);
  const auto withBox = m.video.mem;
  const int16_t inner = save(5, 10, 9, 40);
  ASSERT_NE(inner, outer);
  ASSERT_GE(inner, kSavedBlockBase);
  scribble({5, 10, 9, 40});
  scribble({20, 1, 25, 80});  // also outside the inner rectangle

  ASSERT_EQ(restore(inner), 0);
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      // Rows 20 to 25 were written over outside the inner rectangle and must stay so until the
      // outer restore.
      const uint8_t want = row >= 20 ? uint8_t{0xB1} : withBox[at(row, col)];
      ASSERT_EQ(m.video.mem[at(row, col)], want) << row << "," << col;
    }
  }
  ASSERT_EQ(restore(outer), 0);
  EXPECT_EQ(m.video.mem, original);
}

}  // namespace
}  // namespace sslog
