/*
 * Checks the toolkit's text output and screen reading against the raw video memory of a headless
 * machine. The shared fixture lays down a known background, a test sets the position and style
 * fields of ToolkitParams and calls PrintAt, DrawBox or one of the ReadScreen functions, and the
 * outcome is compared cell by cell. Writing tests copy the memory after the background is laid and
 * before the call, so that cells which should have been left alone are checked too. Rows and
 * columns count from 1, and a cell is a character byte followed by its attribute byte.
 */
#include "toolkit/text_output.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace sslog {
namespace {

// Equality lets the tests compare whole lists of changed cells, order included.
struct Cell {
  int row, col;
  bool operator==(const Cell&) const = default;
};

struct Area {
  int top, left, bottom, right;  // 1-based, inclusive
  // An area whose bottom is above its top, or whose right is left of its left, contains no cell.
  bool contains(int row, int col) const {
    return row >= top && row <= bottom && col >= left && col <= right;
  }
};

// GoogleTest uses this operator to print cells in failure messages.
std::ostream& operator<<(std::ostream& os, const Cell& c) {
  return os << "(" << c.row << "," << c.col << ")";
}

// A fresh 25 x 80 colour screen with the toolkit attached.
class ScreenFixture : public ::testing::Test {
 protected:
  ScreenFixture() {
    headlessMachine(m, b);
    ToolkitAttach(tk, m);
    // No probe runs in these tests, so the screen size is set by hand; DrawBox takes its limits
    // from these two fields.
    p.ScreenRows = 25;
    p.ScreenColumns = 80;
  }

  // Byte offset of a cell's character. Row 5, column 10 is ((4 * 80) + 9) * 2 = 658. The width is
  // fixed at 80 whatever ScreenColumns says, and there is no range check, so callers must stay on
  // the screen.
  static size_t at(int row, int col) { return static_cast<size_t>(((row - 1) * 80 + col - 1) * 2); }
  uint8_t& chr(int row, int col) { return m.video.mem[at(row, col)]; }
  uint8_t& attr(int row, int col) { return m.video.mem[at(row, col) + 1]; }

  // Every cell gets its own character (80h..BFh) and attribute (40h..5Fh), values no
  // test writes as text or attribute, so a stray or missing write shows.
  void pattern() {
    // The values repeat after 64 and 32 cells, which does not line up with the 80 columns: row 2,
    // column 1 is cell 80 and gets 90h and 50h where row 1, column 1 has 80h and 40h. Text moved
    // by a whole row therefore shows as well.
    for (size_t i = 0; i < m.video.mem.size() / 2; ++i) {
      m.video.mem[2 * i] = static_cast<uint8_t>(0x80 + i % 64);
      m.video.mem[2 * i + 1] = static_cast<uint8_t>(0x40 + i % 32);
    }
  }

  // One character everywhere, for tests that compare a picture of the screen as text.
  void fill(uint8_t ch, uint8_t a) {
    for (size_t i = 0; i < m.video.mem.size(); i += 2) {
      m.video.mem[i] = ch;
      m.video.mem[i + 1] = a;
    }
  }

  // The cells whose character or attribute differs from `before`, in screen order.
  std::vector<Cell> changedCells(const std::vector<uint8_t>& before) const {
    // The copy must be as long as the memory is now, since its size drives the loop. A write that
    // stores the value already there is not seen, which is why the background matters.
    std::vector<Cell> out;
    for (size_t i = 0; i < before.size(); i += 2) {
      if (before[i] != m.video.mem[i] || before[i + 1] != m.video.mem[i + 1]) {
        // A row takes 160 bytes. Byte 658 is row 658 / 160 + 1 = 5 and column (658 % 160) / 2 + 1
        // = 10, the reverse of at().
        out.push_back({static_cast<int>(i / 160) + 1, static_cast<int>(i % 160 / 2) + 1});
      }
    }
    return out;
  }

  // The characters of an area as text, one line a row.
  std::string picture(const Area& a) const {
    std::string out;
    for (int row = a.top; row <= a.bottom; ++row) {
      out += screenText(m, row, a.left, a.right - a.left + 1) + "\n";
    }
    return out;
  }

  HeadlessBackend b;
  Machine m;
  Toolkit tk;
  ToolkitParams p;
};

// --- PrintAt ---------------------------------------------------------------------------

class PrintAtTest : public ScreenFixture {};

TEST_F(PrintAtTest, WritesCharactersAndAttributeAndLeavesTheCursor) {
  pattern();
  // The cursor is parked away from the text, so any move by PrintAt would show in the last two
  // checks.
  videoSetCursor(m.video, 2, 3);
  const auto before = m.video.mem;
  p.Row = 5;
  p.Column = 10;
  p.TextAttr = 0x1E;
  PrintAt(tk, "Hello", p);
  EXPECT_EQ(screenText(m, 5, 10, 5), "Hello");
  EXPECT_EQ(screenAttrHex(m, 5, 10, 5), "1E1E1E1E1E");
  EXPECT_EQ(changedCells(before), (std::vector<Cell>{{5, 10}, {5, 11}, {5, 12}, {5, 13}, {5, 14}}));
  EXPECT_EQ(m.video.cursorRow, 2);
  EXPECT_EQ(m.video.cursorCol, 3);
}

TEST_F(PrintAtTest, TextAttrZeroChangesCharactersOnly) {
  pattern();
  const auto before = m.video.mem;
  p.Row = 3;
  p.Column = 7;
  p.TextAttr = 0;
  PrintAt(tk, "Hi!", p);
  EXPECT_EQ(screenText(m, 3, 7, 3), "Hi!");
  for (int col = 7; col <= 9; ++col) {
    EXPECT_EQ(attr(3, col), before[at(3, col) + 1]) << "column " << col;
  }
  // The three attributes were compared above, so exactly three differing cells means that nothing
  // beside the text was touched.
  EXPECT_EQ(changedCells(before).size(), 3u);
}

TEST_F(PrintAtTest, PlacesTextByTheLinearLayoutAndStaysInsideMemory) {
  struct Case {
    const char* name;
    int row, col;
    std::string text;
    std::vector<Cell> cells;  // where the characters that are printed land, in order
    std::string printed;      // those characters
  };
  // The text starts at cell (row - 1) * 80 + column - 1 and runs on from there. Row 1, column 81
  // is cell 80, which is row 2, column 1. Row 1, column 0 is cell -1, so X is dropped and Y lands
  // in cell 0. Row 25, column 79 is cell 1998, so only two characters fit before the end at 2000.
  const std::vector<Case> cases = {
      {"on to the next row", 4, 78, "ABCDE", {{4, 78}, {4, 79}, {4, 80}, {5, 1}, {5, 2}}, "ABCDE"},
      {"stops at the last cell of the screen", 25, 79, "XYZ", {{25, 79}, {25, 80}}, "XY"},
      {"an empty string prints nothing", 10, 10, "", {}, ""},
      {"a column past the line's end is the next row", 1, 81, "Q", {{2, 1}}, "Q"},
      {"characters before the first cell are dropped", 1, 0, "XY", {{1, 1}}, "Y"},
      {"a start below the last row prints nothing", 26, 1, "A", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pattern();
    const auto before = m.video.mem;
    p.Row = static_cast<int16_t>(c.row);
    p.Column = static_cast<int16_t>(c.col);
    p.TextAttr = 0x1E;
    PrintAt(tk, c.text, p);
    // This has to hold before changedCells runs, because that indexes the memory by the size of
    // the copy.
    ASSERT_EQ(m.video.mem.size(), before.size());
    EXPECT_EQ(changedCells(before), c.cells);
    std::string got;
    for (const Cell& cell : c.cells) got += static_cast<char>(chr(cell.row, cell.col));
    EXPECT_EQ(got, c.printed);
  }
}

// --- DrawBox ---------------------------------------------------------------------------

class DrawBoxTest : public ScreenFixture {
 protected:
  // A box in the single frame with the shadow off, so only the frame's rules show.
  void box(int top, int left, int bottom, int right) {
    // Only the position is set here. Style, attributes, shadow and screen size stay as SetUp or
    // the test left them, so they must be set before the call.
    p.Row = static_cast<int16_t>(top);
    p.Column = static_cast<int16_t>(left);
    p.BottomRow = static_cast<int16_t>(bottom);
    p.RightColumn = static_cast<int16_t>(right);
    DrawBox(tk, p);
  }
  // Runs after the fixture's constructor and before the test body, so a test can override any of
  // these values.
  void SetUp() override {
    p.FrameStyle = 1;
    p.FrameAttr = 0x1F;
    p.TextAttr = 0x17;
    p.ShadowAttr = 0;
  }
};

TEST_F(DrawBoxTest, EachFrameStyleDrawsItsEightCharacters) {
  struct Case {
    int16_t style;
    std::array<uint8_t, 8> chars;  // top-left, top-right, bottom-left, bottom-right,
                                   // top, left, bottom, right
  };
  // Styles 0 to 7 pick a fixed set of characters, 0 being blanks. Any other value is itself the
  // character for the whole frame, cut to its low byte: 1B0h draws B0h, and -1, which is FFFFh as
  // a word, draws FFh. Style 8 is the first value past the sets.
  const std::vector<Case> cases = {
      {0, {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}},
      {1, {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0xC4, 0xB3}},
      {2, {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0xCD, 0xBA}},
      {3, {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3, 0xCD, 0xB3}},
      {4, {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA, 0xC4, 0xBA}},
      {5, {0xDB, 0xDB, 0xDB, 0xDB, 0xDF, 0xDD, 0xDC, 0xDE}},
      {6, {0xDC, 0xDC, 0xDF, 0xDF, 0xDC, 0xDD, 0xDF, 0xDE}},
      {7, {0xDB, 0xDB, 0xDB, 0xDB, 0xDF, 0xDB, 0xDC, 0xDB}},
      {8, {8, 8, 8, 8, 8, 8, 8, 8}},
      {0x41, {'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A'}},
      {0x1B0, {0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0}},  // only the low byte counts
      {-1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},     // negative: low byte too
  };
  // Box rows 3..6, columns 10..15: each edge two cells or more long.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style);
    pattern();
    p.FrameStyle = c.style;
    box(3, 10, 6, 15);
    const auto& f = c.chars;
    // Four corners here, then eight cells of top and bottom edge and four of the sides: 16 in all,
    // the whole border of a box 6 wide and 4 high.
    std::vector<std::pair<Cell, uint8_t>> frame = {
        {{3, 10}, f[0]}, {{3, 15}, f[1]}, {{6, 10}, f[2]}, {{6, 15}, f[3]}};
    for (int col = 11; col <= 14; ++col) {
      frame.push_back({{3, col}, f[4]});
      frame.push_back({{6, col}, f[6]});
    }
    for (int row = 4; row <= 5; ++row) {
      frame.push_back({{row, 10}, f[5]});
      frame.push_back({{row, 15}, f[7]});
    }
    for (const auto& [cell, ch] : frame) {
      EXPECT_EQ(chr(cell.row, cell.col), ch) << cell;
      EXPECT_EQ(attr(cell.row, cell.col), 0x1F) << cell;
    }
  }
}

TEST_F(DrawBoxTest, TextAttrBlanksTheInsideAndZeroLeavesIt) {
  // The same box is drawn with and without an inside attribute; the frame has its own attribute
  // and is drawn in both rounds.
  for (const int16_t textAttr : {int16_t{0x17}, int16_t{0}}) {
    SCOPED_TRACE(testing::Message() << "TextAttr " << textAttr);
    pattern();
    const auto before = m.video.mem;
    p.TextAttr = textAttr;
    box(3, 10, 6, 15);
    for (int row = 4; row <= 5; ++row) {
      for (int col = 11; col <= 14; ++col) {
        if (textAttr != 0) {
          EXPECT_EQ(chr(row, col), ' ') << Cell{row, col};
          EXPECT_EQ(attr(row, col), 0x17) << Cell{row, col};
        } else {
          EXPECT_EQ(chr(row, col), before[at(row, col)]) << Cell{row, col};
          EXPECT_EQ(attr(row, col), before[at(row, col) + 1]) << Cell{row, col};
        }
      }
    }
    // The frame and the inside are all that changed.
    for (const Cell& c : changedCells(before))
      EXPECT_TRUE((Area{3, 10, 6, 15}.contains(c.row, c.col))) << c;
  }
}

TEST_F(DrawBoxTest, NarrowAndFlatBoxesDrawOnlyTheirOwnCells) {
  struct Case {
    const char* name;
    Area box;
    std::string picture;  // the box and one cell around it
  };
  // When edges fall together, the left and top characters win: one column shows only the left
  // corners and side, one row only the top edge, one cell only the top-left corner. An empty
  // picture stands for a box with its corners the wrong way round, which must change nothing.
  const std::vector<Case> cases = {
      {"one column wide", {2, 5, 4, 5}, "...\n.┌.\n.│.\n.└.\n...\n"},
      {"two columns wide", {2, 5, 4, 6}, "....\n.┌┐.\n.││.\n.└┘.\n....\n"},
      {"one row high", {2, 5, 2, 9}, ".......\n.┌───┐.\n.......\n"},
      {"two rows high", {2, 5, 3, 8}, "......\n.┌──┐.\n.└──┘.\n......\n"},
      {"one cell", {2, 5, 2, 5}, "...\n.┌.\n...\n"},
      {"bottom above top", {4, 5, 2, 9}, ""},
      {"right left of left", {2, 9, 4, 5}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fill('.', 0x07);
    const auto before = m.video.mem;
    box(c.box.top, c.box.left, c.box.bottom, c.box.right);
    if (c.picture.empty()) {
      EXPECT_EQ(changedCells(before), std::vector<Cell>{});
    } else {
      EXPECT_EQ(picture({c.box.top - 1, c.box.left - 1, c.box.bottom + 1, c.box.right + 1}),
                c.picture);
    }
  }
}

TEST_F(DrawBoxTest, RunsLongerThanTheScreenWidthAreLeftOut) {
  fill('.', 0x07);
  // Only the stated width shrinks; the memory is still 80 cells wide, so the boxes may reach past
  // column 20. What is measured is the inner width, right - left - 1: 30 - 5 - 1 = 24 is more than
  // 20, while 26 - 5 - 1 = 20 just fits. Corners and sides are single cells and are drawn either
  // way.
  p.ScreenColumns = 20;
  box(2, 5, 4, 30);  // inner width 24: the edges and the inside are left out
  box(6, 5, 8, 26);  // inner width 20: drawn whole
  EXPECT_EQ(picture({2, 5, 4, 30}),
            "┌........................┐\n"
            "│........................│\n"
            "└........................┘\n");
  EXPECT_EQ(picture({6, 5, 8, 26}),
            "┌────────────────────┐\n"
            "│                    │\n"
            "└────────────────────┘\n");
}

TEST_F(DrawBoxTest, ShadowDarkensTheCellsItsPositionAndSizeDescribe) {
  struct Case {
    const char* name;
    Area box;
    int16_t position, width, height;
    // The areas expected to be shaded, the strip below or above first and then the one at the
    // side. They may overlap at the corner; an empty list means no shadow.
    std::vector<Area> shadow;
    int16_t shadowAttr = 0x08;
    int16_t screenRows = 25;
    int16_t screenColumns = 80;
  };
  // Positions 0 to 3 are right-below, left-below, right-above and left-above. The first case, rows
  // 5..8 and columns 10..20 with width 2 and height 1, has a strip below in row 9, moved by the
  // width to columns 12..22, and a side strip in columns 21..22, moved by the height to rows 6..9.
  // If any part would leave the screen, the whole shadow goes: a right edge at 79 would need
  // column 81, so nothing is shaded, while 78 just fits.
  const std::vector<Case> cases = {
      {"right and below (start-up)", {5, 10, 8, 20}, 0, 2, 1, {{9, 12, 9, 22}, {6, 21, 9, 22}}},
      {"left and below", {5, 10, 8, 20}, 1, 2, 1, {{9, 8, 9, 18}, {6, 8, 9, 9}}},
      {"right and above", {5, 10, 8, 20}, 2, 2, 1, {{4, 12, 4, 22}, {4, 21, 7, 22}}},
      {"left and above", {5, 10, 8, 20}, 3, 2, 1, {{4, 8, 4, 18}, {4, 8, 7, 9}}},
      {"wider and taller", {5, 10, 8, 20}, 0, 3, 2, {{9, 13, 10, 23}, {7, 21, 10, 23}}},
      {"no width: only the strip below, unshifted", {5, 10, 8, 20}, 0, 0, 1, {{9, 10, 9, 20}}},
      {"no height: only the side strip, unshifted", {5, 10, 8, 20}, 0, 2, 0, {{5, 21, 8, 22}}},
      {"position 4: none", {5, 10, 8, 20}, 4, 2, 1, {}},
      {"position -1: none", {5, 10, 8, 20}, -1, 2, 1, {}},
      {"ShadowAttr 0: none", {5, 10, 8, 20}, 0, 2, 1, {}, 0},
      {"one row high: no side strip", {5, 10, 5, 20}, 0, 2, 1, {{6, 12, 6, 22}}},
      {"one row high, no height: none", {5, 10, 5, 20}, 0, 2, 0, {}},
      {"one column wide: none", {5, 10, 8, 10}, 0, 2, 1, {}},
      {"above at the top row: none", {1, 10, 4, 20}, 2, 2, 1, {}},
      {"above just fits", {2, 10, 5, 20}, 2, 2, 1, {{1, 12, 1, 22}, {1, 21, 4, 22}}},
      {"left of column 1: left out", {5, 2, 8, 20}, 1, 2, 1, {}},
      {"left just fits", {5, 3, 8, 20}, 1, 2, 1, {{9, 1, 9, 18}, {6, 1, 9, 2}}},
      {"past the right edge: left out", {5, 70, 8, 79}, 0, 2, 1, {}},
      {"right just fits", {5, 70, 8, 78}, 0, 2, 1, {{9, 72, 9, 80}, {6, 79, 9, 80}}},
      {"past the last row: left out", {20, 10, 25, 20}, 0, 2, 1, {}},
      {"below just fits", {20, 10, 24, 20}, 0, 2, 1, {{25, 12, 25, 22}, {21, 21, 25, 22}}},
      {"20 rows: row 20 is the last", {16, 10, 20, 20}, 0, 2, 1, {}, 8, 20},
      {"20 rows: fits", {16, 10, 19, 20}, 0, 2, 1, {{20, 12, 20, 22}, {17, 21, 20, 22}}, 8, 20},
      {"60 columns: column 60 is the last", {5, 50, 8, 59}, 0, 2, 1, {}, 8, 25, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pattern();
    const auto before = m.video.mem;
    // All shadow and screen fields are set in each round, so a case with a smaller screen does not
    // affect the next.
    p.ShadowAttr = c.shadowAttr;
    p.ShadowPosition = c.position;
    p.ShadowWidth = c.width;
    p.ShadowHeight = c.height;
    p.ScreenRows = c.screenRows;
    p.ScreenColumns = c.screenColumns;
    box(c.box.top, c.box.left, c.box.bottom, c.box.right);
    // The scan covers the full 25 x 80 memory even when the case states a smaller screen, so a
    // shadow drawn beyond the stated limits is caught.
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        // The frame and the inside are rewritten by the box itself, so only the cells around it
        // tell about the shadow.
        if (c.box.contains(row, col)) continue;
        bool shaded = false;
        for (const Area& s : c.shadow) shaded = shaded || s.contains(row, col);
        const uint8_t want = shaded ? 0x08 : before[at(row, col) + 1];
        // ASSERT ends the test at the first wrong cell; EXPECT could report up to two thousand.
        ASSERT_EQ(attr(row, col), want) << Cell{row, col};
        // A shadow recolours the text it falls on and keeps the characters.
        ASSERT_EQ(chr(row, col), before[at(row, col)]) << Cell{row, col};
      }
    }
  }
}

// --- Reading the screen ----------------------------------------------------------------

class ReadScreenTest : public ScreenFixture {};

TEST_F(ReadScreenTest, ReadsCellsAcrossTheLineEndInEachMode) {
  pattern();
  chr(3, 79) = 'A';
  attr(3, 79) = 0x1E;
  chr(3, 80) = 'B';
  attr(3, 80) = 0x2F;
  chr(4, 1) = 'C';
  attr(4, 1) = 0xF0;
  struct Case {
    int16_t mode, length;
    std::string want;
    int16_t error;
  };
  // Mode 0 returns character and attribute in turn, mode 1 characters, mode 2 attributes; Length
  // counts cells, not bytes. Zero or negative lengths give an empty string without an error, and
  // only an unknown mode sets -1. The first text is a list of characters because in a literal the
  // B after \x1E would be taken as a further hex digit.
  const std::vector<Case> cases = {
      {0, 3, {'A', '\x1E', 'B', '\x2F', 'C', '\xF0'}, 0},
      {1, 3, "ABC", 0},
      {2, 3, "\x1E\x2F\xF0", 0},
      {1, 0, "", 0},
      {0, -5, "", 0},
      {3, 3, "", -1},  // no such mode
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " length " << c.length);
    tk.ToolkitError = 99;
    p.Row = 3;
    p.Column = 79;
    p.Param1 = c.mode;
    p.Length = c.length;
    EXPECT_EQ(ReadScreenText(tk, p), c.want);
    EXPECT_EQ(tk.ToolkitError, c.error);
  }
}

TEST_F(ReadScreenTest, ReturnsAtMost1024BytesAndFlagsTheCut) {
  pattern();
  struct Case {
    int16_t mode, length;
    int16_t error;
  };
  // The limit is on bytes, so it depends on the mode: 512 cells of two bytes make exactly 1024,
  // and 513 are too many, while a one-byte mode takes 1024 cells. A cut read still returns the
  // first 1024 bytes along with error -1.
  const std::vector<Case> cases = {
      {0, 512, 0}, {0, 513, -1}, {1, 1024, 0}, {1, 1025, -1}, {2, 2000, -1},
  };
  const auto& mem = m.video.mem;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " length " << c.length);
    tk.ToolkitError = 99;
    p.Row = 1;
    p.Column = 1;
    p.Param1 = c.mode;
    p.Length = c.length;
    const std::string got = ReadScreenText(tk, p);
    std::string want;
    // Mode 0 adds two bytes a turn and the other modes one, so the text reaches exactly 1024 after
    // 512 or 1024 cells.
    for (size_t i = 0; want.size() < 1024; i += 2) {
      if (c.mode != 2) want += static_cast<char>(mem[i]);
      if (c.mode != 1) want += static_cast<char>(mem[i + 1]);
    }
    EXPECT_EQ(got, want);
    EXPECT_EQ(tk.ToolkitError, c.error);
  }
}

TEST_F(ReadScreenTest, StopsAtTheEndOfMemory) {
  pattern();
  p.Row = 25;
  p.Column = 79;
  p.Param1 = 1;
  p.Length = 10;
  const std::string got = ReadScreenText(tk, p);
  // Ten cells are asked for and two are left. Unlike the 1024-byte cut, running out of screen is
  // no error.
  EXPECT_EQ(got, std::string({static_cast<char>(chr(25, 79)), static_cast<char>(chr(25, 80))}));
  EXPECT_EQ(tk.ToolkitError, 0);
}

TEST_F(ReadScreenTest, CellAndAttrAreUnsignedAndZeroOffTheScreen) {
  pattern();
  for (const Cell c : {Cell{1, 1}, Cell{12, 40}, Cell{25, 80}}) {
    chr(c.row, c.col) = 0xDB;
    attr(c.row, c.col) = 0xCF;
    // Values above 7Fh must come back as 219 and 207, not as the negative numbers a signed char
    // would give.
    EXPECT_EQ(ReadScreenCell(tk, c.row, c.col), 0xDB) << c;
    EXPECT_EQ(ReadScreenAttr(tk, c.row, c.col), 0xCF) << c;
  }
  // Each of these would find a pattern cell, never 0, if read by the linear layout.
  for (const Cell c : {Cell{0, 1}, Cell{26, 1}, Cell{1, 0}, Cell{1, 81}, Cell{2, 0}, Cell{0, 81}}) {
    // PrintAt takes column 81 as the start of the next row, but these two functions check row and
    // column separately. Row 0, column 81 would work out as cell 0, the first on the screen, and
    // still has to give 0.
    EXPECT_EQ(ReadScreenCell(tk, c.row, c.col), 0) << c;
    EXPECT_EQ(ReadScreenAttr(tk, c.row, c.col), 0) << c;
  }
}

}  // namespace
}  // namespace sslog
