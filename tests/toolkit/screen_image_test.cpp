/*
 * Checks the decoder for packed text-screen pictures and the routine that draws them, with
 * pictures built byte by byte in the tests. Helpers put a picture together from a five-byte
 * header, an optional colour table, a character stream and an attribute stream. The decode tests
 * unpack it into a ScreenImageState and read the cells back. The display tests draw it on a
 * headless machine and compare video memory with an earlier copy plus the expected cells. Decoded
 * cells stay in the state from one picture to the next, so loops over cases renew the state or the
 * screen each time round.
 */
#include "toolkit/screen_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "toolkit/image_format.h"

namespace sslog {
namespace {

using Bytes = std::vector<uint8_t>;

// The fifth byte is the colour table flag, 0 for none; the colour table test sets it afterwards.
// Each argument is cut to its low eight bits, so 255 is the largest value that fits.
Bytes header(int row, int column, int width, int height) {
  return {static_cast<uint8_t>(row), static_cast<uint8_t>(column), static_cast<uint8_t>(width),
          static_cast<uint8_t>(height), 0};
}

// A stream with its length counted from the data.
Bytes stream(uint8_t type, const Bytes& data) {
  // The length goes low byte first: 300 bytes of data would give 2Ch, 01h. It has only two bytes,
  // so the data must stay below 65536 bytes.
  Bytes out{type, static_cast<uint8_t>(data.size() & 0xFF), static_cast<uint8_t>(data.size() >> 8)};
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

Bytes join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The parentheses matter: braces would ask for a list holding the two values instead of count
// copies.
Bytes repeated(uint8_t value, size_t count) { return Bytes(count, value); }

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Takes the address of the caller's bytes, so callers keep the picture in a variable and don't
// pass a temporary.
ScreenImage view(const Bytes& b) { return {b.data(), b.size()}; }

// Distinct attributes 10h, 11h, ... for n cells, as a raw stream.
Bytes rawAttrs(size_t n) {
  Bytes values;
  // The value wraps from FFh to 00h after 240 cells, so the longest case, 255 cells, still has no
  // attribute twice.
  for (size_t i = 0; i < n; ++i) values.push_back(static_cast<uint8_t>(0x10 + i));
  return stream(kStreamRaw, values);
}

Bytes decodedChars(const ScreenImageState& st, size_t n) {
  Bytes out;
  for (size_t i = 0; i < n; ++i) out.push_back(DecodedChar(st, i));
  return out;
}

Bytes decodedAttrs(const ScreenImageState& st, size_t n) {
  Bytes out;
  for (size_t i = 0; i < n; ++i) out.push_back(DecodedAttr(st, i));
  return out;
}

// A fresh 25 x 80 colour screen whose every cell differs from its neighbours, so a stray
// or missing write shows, and the toolkit attached.
class ScreenImageFixture : public ::testing::Test {
 protected:
  ScreenImageFixture() {
    headlessMachine(m, b);
    ToolkitAttach(tk, m);
    // The characters run from 80h to BFh and the display tests draw plain ASCII, so a drawn
    // character can't be mistaken for the background. A line is 80 cells and 80 is no multiple of
    // 64 or 32, so the cells above and below differ too.
    for (size_t i = 0; i < m.video.mem.size() / 2; ++i) {
      m.video.mem[2 * i] = static_cast<uint8_t>(0x80 + i % 64);
      m.video.mem[2 * i + 1] = static_cast<uint8_t>(0x40 + i % 32);
    }
    // Taken after the fill, since the display tests restore the screen from this copy and build
    // their expected memory on it.
    before = m.video.mem;
  }

  // Byte offset of a cell counted from row 1, column 1, two bytes a cell: (3, 77) gives (160 + 76)
  // * 2 = 472. The 80 is fixed, so this doesn't follow a change of m.video.cols.
  static size_t at(int row, int col) { return static_cast<size_t>(((row - 1) * 80 + col - 1) * 2); }

  // The screen as it was, with the cells listed put at (row, col) onward in memory order.
  Bytes expectRun(int row, int col, const Bytes& chars, const Bytes& attrs, Bytes screen) const {
    // Cells run on in memory order, so a run past column 80 continues on the next line as the
    // display does. attrs needs at least as many entries as chars. The screen is a copy, so calls
    // can be chained, each adding a run to the last result.
    for (size_t i = 0; i < chars.size(); ++i) {
      const size_t offset = at(row, col) + 2 * i;
      if (offset + 1 >= screen.size()) break;
      screen[offset] = chars[i];
      screen[offset + 1] = attrs[i];
    }
    return screen;
  }

  // Members are destroyed in reverse order, so the toolkit and the machine go before the backend
  // they were set up with.
  HeadlessBackend b;
  Machine m;
  Toolkit tk;
  Bytes before;
};

using DecodeTest = ScreenImageFixture;
using ShowScreenImageTest = ScreenImageFixture;

// The header says 80 x 1 in every case, while the streams give between 1 and 255 cells: the cell
// count and the complete flag follow the streams, not the size in the header.
TEST_F(DecodeTest, EachStreamTypeGivesItsCells) {
  struct Case {
    const char* name;
    Bytes chars;  // the whole character stream
    Bytes want;
  };
  // In type 1 a byte with the high bit set is a run, its count following: C2h, 3 gives 'B' three
  // times. Type 2 data opens with the escape, low byte first; a zero high byte makes it a one-byte
  // escape, else both bytes must appear together. After the escape come count and value, so 0, 4,
  // CDh under escape 0 gives four CDh. A count of 0 still uses up its value byte.
  const std::vector<Case> cases = {
      {"raw", stream(0, {'A', 0x00, 0xCD, 0xFF}), {'A', 0x00, 0xCD, 0xFF}},
      {"high bit: literals and a run", stream(1, {'A', 0x80 | 'B', 3, 'C'}), text("ABBBC")},
      {"high bit: a run keeps seven bits", stream(1, {0xC1, 2, 0xFF, 1}), text("AA\x7F")},
      {"high bit: a run of 0 writes nothing", stream(1, {'A', 0x80 | 'Z', 0, 'B'}), text("AB")},
      {"high bit: a run of 255", stream(1, {0x80 | '=', 255}), repeated('=', 255)},
      {"byte escape 0: zero starts a run", stream(2, {0, 0, 'A', 0, 4, 0xCD, 'B'}),
       join({text("A"), repeated(0xCD, 4), text("B")})},
      {"byte escape 0: a run of 0 writes nothing", stream(2, {0, 0, 'A', 0, 0, 'X', 'B'}),
       text("AB")},
      {"byte escape 0: a run of the escape byte",
       stream(2, {0, 0, 0, 2, 0, 'B'}),
       {0x00, 0x00, 'B'}},
      {"byte escape 7Eh: zero is a literal",
       stream(2, {0x7E, 0, 0, 0x7E, 3, 'x', 'y'}),
       {0x00, 'x', 'x', 'x', 'y'}},
      {"word escape 1BFFh: a run", stream(2, {0xFF, 0x1B, 'A', 0xFF, 0x1B, 3, 'C', 'D'}),
       text("ACCCD")},
      {"word escape: either byte alone is a literal",
       stream(2, {0xFF, 0x1B, 0xFF, 'B', 0x1B, 0x1B, 0xFF}),
       {0xFF, 'B', 0x1B, 0x1B, 0xFF}},
      {"word escape: a run of 0 writes nothing", stream(2, {0xFF, 0x1B, 'A', 0xFF, 0x1B, 0, 'Q'}),
       text("A")},
      {"word escape: high byte before low is no run",
       stream(2, {0xFF, 0x1B, 0x1B, 0xFF, 'C'}),
       {0x1B, 0xFF, 'C'}},
      {"byte escape FFh, the largest byte escape: FFh starts a run, zero is a literal",
       stream(2, {0xFF, 0x00, 'A', 0xFF, 3, 'C', 0x00, 'D'}),
       {'A', 'C', 'C', 'C', 0x00, 'D'}},
      {"word escape 0100h, the smallest word escape: zero alone is a literal",
       stream(2, {0x00, 0x01, 'A', 0x00, 'B', 0x00, 0x01, 3, 'C', 'D'}),
       {'A', 0x00, 'B', 'C', 'C', 'C', 'D'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new state for each case, so cells left by the one before can't make a failing decode look
    // right.
    ScreenImageState st;
    const Bytes img = join({header(1, 1, 80, 1), c.chars, rawAttrs(c.want.size())});
    const DecodedImage d = DecodeScreenImage(st, view(img));
    EXPECT_TRUE(d.complete);
    EXPECT_EQ(d.cells, static_cast<int>(c.want.size()));
    EXPECT_EQ(decodedChars(st, c.want.size()), c.want);
    // The attribute stream is found right after the character stream's length, so a
    // stream that reads too much or too little shows here too.
    const Bytes attrs = rawAttrs(c.want.size());
    // Skips the type byte and the two length bytes to leave only the attribute values.
    EXPECT_EQ(decodedAttrs(st, c.want.size()), Bytes(attrs.begin() + 3, attrs.end()));
  }
}

// The four header numbers all differ, so two fields read in the wrong order would show. The
// attribute stream 9Eh, 2 is a run of two 1Eh.
TEST_F(DecodeTest, HeaderFieldsAreRead) {
  ScreenImageState st;
  const Bytes img = join({header(3, 7, 2, 1), stream(0, text("ab")), stream(1, {0x9E, 2})});
  const DecodedImage d = DecodeScreenImage(st, view(img));
  EXPECT_EQ(d.header.row, 3);
  EXPECT_EQ(d.header.column, 7);
  EXPECT_EQ(d.header.width, 2);
  EXPECT_EQ(d.header.height, 1);
  EXPECT_FALSE(d.header.colourTable);
  EXPECT_EQ(decodedAttrs(st, 2), (Bytes{0x1E, 0x1E}));
}

TEST_F(DecodeTest, ColourTableReplacesStoredValuesOneToTwenty) {
  Bytes table;
  for (int n = 1; n <= 20; ++n) table.push_back(static_cast<uint8_t>(0xA0 + n));
  Bytes img = header(1, 1, 6, 1);
  img[4] = 1;  // a colour table follows
  // The table sits between the header and the character stream. A stored value n from 1 to 20
  // takes entry n - 1, so 1 becomes A1h and 20 becomes B4h; 0, 21 and FFh lie outside and stay as
  // stored.
  img = join({img, table, stream(0, text("abcdef")), stream(0, {1, 20, 0, 21, 5, 0xFF})});
  ScreenImageState st;
  const DecodedImage d = DecodeScreenImage(st, view(img));
  EXPECT_TRUE(d.header.colourTable);
  EXPECT_EQ(d.cells, 6);
  EXPECT_EQ(decodedChars(st, 6), text("abcdef"));
  EXPECT_EQ(decodedAttrs(st, 6), (Bytes{0xA1, 0xB4, 0x00, 21, 0xA5, 0xFF}));
}

TEST_F(DecodeTest, ShortHeaderOrTableDecodesNothing) {
  const std::vector<Bytes> cases = {
      {},
      {1, 1, 80, 25},
      join({{1, 1, 1, 1, 1}, repeated(7, 19)}),  // the colour table one byte short
  };
  for (const Bytes& img : cases) {
    SCOPED_TRACE(img.size());
    ScreenImageState st;
    // A marker value: if it is still there afterwards, the refused picture wrote nothing to the
    // first cell.
    st.cellBuffer.fill(0x5A);
    const DecodedImage d = DecodeScreenImage(st, view(img));
    EXPECT_FALSE(d.complete);
    EXPECT_EQ(d.cells, 0);
    EXPECT_EQ(st.cellBuffer[kFirstCellByte], 0x5A);
  }
}

TEST_F(ShowScreenImageTest, ArgumentZeroTakesTheStoredPlace) {
  struct Case {
    int16_t row, column;
    int wantRow, wantColumn;
  };
  const std::vector<Case> cases = {
      {0, 0, 5, 10},
      {2, 0, 2, 10},
      {0, 7, 5, 7},
      {12, 40, 12, 40},
  };
  // Row and column are replaced separately: with arguments 2 and 0 the picture goes to row 2 and
  // the stored column 10.
  const Bytes img = join({header(5, 10, 3, 2), stream(0, text("abcdef")), stream(1, {0x9E, 6})});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
    m.video.mem = before;
    ShowScreenImage(tk, view(img), c.row, c.column);
    const Bytes attrs(3, 0x1E);
    Bytes want = expectRun(c.wantRow, c.wantColumn, text("abc"), attrs, before);
    want = expectRun(c.wantRow + 1, c.wantColumn, text("def"), attrs, want);
    EXPECT_EQ(m.video.mem, want);
    // The rectangle includes its last row and column: two rows of three cells from (5, 10) end at
    // (6, 12).
    const ImageRect rect{static_cast<int16_t>(c.wantRow), static_cast<int16_t>(c.wantColumn),
                         static_cast<int16_t>(c.wantRow + 1),
                         static_cast<int16_t>(c.wantColumn + 2)};
    EXPECT_EQ(tk.imageState.lastRect, rect);
  }
}

TEST_F(ShowScreenImageTest, RowWiderThanTheSpaceLeftRunsOnIntoTheNextLine) {
  // Six cells from column 77: four on this line, two at the start of the next; the second
  // image row starts one line down, again at column 77.
  const Bytes img = join({header(3, 77, 6, 2), stream(0, text("abcdefghijkl")),
                          stream(0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})});
  ShowScreenImage(tk, view(img), 0, 0);
  Bytes want = expectRun(3, 77, text("abcdef"), {1, 2, 3, 4, 5, 6}, before);
  want = expectRun(4, 77, text("ghijkl"), {7, 8, 9, 10, 11, 12}, want);
  EXPECT_EQ(m.video.mem, want);
  // 'e' is the fifth cell of the first image row: column 77 + 4 is 81, which is column 1 of the
  // next line. The second image row starts at column 77 and leaves it in place.
  EXPECT_EQ(m.video.mem[at(4, 1)], 'e');
  EXPECT_EQ(m.video.mem[at(5, 2) + 1], 12);
}

TEST_F(ShowScreenImageTest, CursorStaysWhereItWas) {
  videoSetCursor(m.video, 18, 45);
  videoSetCursorShape(m.video, 6, 7);
  // The picture covers the whole screen, so drawing passes every cell. The streams hold far fewer
  // than 2000 cells, which is enough as only the first is looked at.
  const Bytes img = join({header(1, 1, 80, 25), stream(1, {0x80 | '#', 250, 0x80 | '#', 250}),
                          stream(1, {0x80 | 0x1E, 255})});
  ShowScreenImage(tk, view(img), 0, 0);
  EXPECT_EQ(m.video.mem[at(1, 1)], '#');
  EXPECT_EQ(m.video.cursorRow, 18);
  EXPECT_EQ(m.video.cursorCol, 45);
  EXPECT_EQ(m.video.cursorStart, 6);
  EXPECT_EQ(m.video.cursorEnd, 7);
}

TEST_F(ShowScreenImageTest, CellsTheStreamsDoNotReachShowTheLastPictureAgain) {
  const Bytes first = join({header(1, 1, 2, 2), stream(0, text("ABCD")), stream(0, {1, 2, 3, 4})});
  ShowScreenImage(tk, view(first), 0, 0);
  // Two characters and one attribute: the rest of the work area still holds the first.
  const Bytes second = join({header(10, 1, 2, 2), stream(0, text("ef")), stream(0, {9})});
  // This extra decode puts the same bytes into the work area as the display call after it, so it
  // doesn't change what is drawn. The area then holds "efCD" with attributes 9, 2, 3, 4.
  const DecodedImage d = DecodeScreenImage(tk.imageState, view(second));
  EXPECT_EQ(d.cells, 1);  // half of the three bytes the streams gave
  ShowScreenImage(tk, view(second), 0, 0);
  Bytes want = expectRun(1, 1, text("AB"), {1, 2}, before);
  want = expectRun(2, 1, text("CD"), {3, 4}, want);
  want = expectRun(10, 1, text("ef"), {9, 2}, want);
  want = expectRun(11, 1, text("CD"), {3, 4}, want);
  EXPECT_EQ(m.video.mem, want);
}

TEST_F(ShowScreenImageTest, StreamsThatWouldOverrunStopSafely) {
  struct Case {
    const char* name;
    Bytes img;
    int cells;
  };
  Bytes manyRuns;  // 30 runs of 255: more cells than the work area holds
  for (int i = 0; i < 30; ++i) manyRuns.insert(manyRuns.end(), {0x80 | 'x', 255});
  Bytes cutLength = join({header(1, 1, 80, 1), stream(0, text("abc"))});
  cutLength[7] = 0xFF;  // the character stream claims FF03h bytes, only 3 are there
  // Cells are half the bytes both streams gave, rounded down. The cut-off length yields the 3
  // bytes present, so 1 cell; a run broken off after the literal 'a' leaves 1 byte, so 0 cells.
  const std::vector<Case> cases = {
      {"runs past the work area", join({header(1, 1, 255, 255), stream(1, manyRuns)}), 3059},
      {"length beyond the picture", cutLength, 1},
      {"high-bit run without its count", join({header(1, 1, 80, 1), stream(1, {'a', 0x81})}), 0},
      {"escape run without its value", join({header(1, 1, 80, 1), stream(2, {0, 0, 'a', 0, 3})}),
       0},
      {"word escape run without its value",
       join({header(1, 1, 80, 1), stream(2, {1, 2, 'a', 1, 2, 3})}), 0},
      {"unknown stream type", join({header(1, 1, 80, 1), stream(7, text("abc")), rawAttrs(2)}), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Besides dropping the last case's cells, this sets the tail of the buffer to the zeros that
    // the loop below looks for.
    tk.imageState = ScreenImageState{};
    m.video.mem = before;
    ShowScreenImage(tk, view(c.img), 0, 0);
    EXPECT_EQ(m.video.mem.size(), before.size());
    // The display call's result isn't used here, so the picture is decoded once more to get at the
    // cell count.
    EXPECT_EQ(DecodeScreenImage(tk.imageState, view(c.img)).cells, c.cells);
    // The settings after the cells are never written.
    for (size_t i = kCellBufferBytes - kCellBufferTailBytes; i < kCellBufferBytes; ++i) {
      ASSERT_EQ(tk.imageState.cellBuffer[i], 0) << i;
    }
  }
}

TEST_F(ShowScreenImageTest, CellsPastVideoMemoryAreLeftOut) {
  // Four cells a row from row 25, column 79: two fit, the rest lies past the last cell.
  const Bytes img = join({header(25, 79, 4, 3), stream(0, text("abcdefghijkl")), rawAttrs(12)});
  ShowScreenImage(tk, view(img), 0, 0);
  EXPECT_EQ(m.video.mem, expectRun(25, 79, text("ab"), {0x10, 0x11}, before));
  // From the row above the first: the first image row lies wholly before video memory, the
  // second only runs on into row 1, the third starts there.
  m.video.mem = before;
  ShowScreenImage(tk, view(img), -1, 0);
  Bytes want = expectRun(1, 1, text("gh"), {0x16, 0x17}, before);
  want = expectRun(1, 79, text("ijkl"), {0x18, 0x19, 0x1A, 0x1B}, want);
  EXPECT_EQ(m.video.mem, want);
}

TEST_F(ShowScreenImageTest, PlacesByTheColumnsTheMachineHas) {
  m.video.cols = 40;  // the same memory, read as 40 columns
  const Bytes img = join({header(3, 2, 1, 1), stream(0, text("z")), stream(0, {0x4F})});
  ShowScreenImage(tk, view(img), 0, 0);
  EXPECT_EQ(tk.imageState.columns, 40);
  // Worked out by hand because at() assumes 80 columns: row 3, column 2 is byte 162 here and would
  // be byte 322 on an 80-column screen.
  EXPECT_EQ(m.video.mem[((2 * 40) + 1) * 2], 'z');
  EXPECT_EQ(m.video.mem[((2 * 40) + 1) * 2 + 1], 0x4F);
}

}  // namespace
}  // namespace sslog
