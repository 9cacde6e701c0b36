// The fixture loader on good and malformed text, and the report of a screen that differs.
#include "screens/screen_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sslog::test {
namespace {

// Works out the offset apart from the loader's own helper, which is local to its source file, so
// the tests check the layout from outside.
size_t at(int row, int col) {
  return static_cast<size_t>(((row - 1) * kFixtureCols + col - 1) * 2);
}

// 25 empty rows and one attribute line, as lines (index 0 is line 1).
std::vector<std::string> plainLines() {
  std::vector<std::string> lines;
  for (int row = 1; row <= kFixtureRows; ++row) {
    lines.push_back((row < 10 ? "0" : "") + std::to_string(row) + "|");
  }
  lines.push_back("1-25: 1-80:07");
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Follows one well-formed text through to the bytes, with the attribute line replaced by a
// comment, an empty line among the attributes and hex digits in both cases.
TEST(ScreenFixture, GlyphsAndRegionsBecomeCells) {
  std::vector<std::string> lines = plainLines();
  lines[2] = "03|  \u2191A\u2551\u2593";  // up arrow, A, double bar, dark shade
  // Fills row 25 to exactly 80 columns, the longest row that is accepted.
  lines[24] = "25|" + std::string(80, 'x');
  lines[25] = "# the colours";
  lines.push_back("1-2: 1-80:07");
  lines.push_back("3: 1-2:1e 3:4B 4-80:17");
  lines.push_back("");
  lines.push_back("4-25: 1-79:30 80:f0");
  const FixtureLoad load = parseScreenFixture(joined(lines), "t");
  ASSERT_TRUE(load.ok) << load.error;
  struct Cell {
    int row, col;
    uint8_t ch, attr;
  };
  // The cells sit at the edges where a mistake by one would show: both sides of each region border
  // in row 3, the padding after its last glyph, and the last two columns of the screen.
  constexpr std::array<Cell, 9> kCells = {{{1, 1, 0x20, 0x07},
                                           {3, 2, 0x20, 0x1E},
                                           {3, 3, 0x18, 0x4B},
                                           {3, 4, 'A', 0x17},
                                           {3, 5, 0xBA, 0x17},
                                           {3, 6, 0xB2, 0x17},
                                           {3, 7, 0x20, 0x17},
                                           {25, 79, 'x', 0x30},
                                           {25, 80, 'x', 0xF0}}};
  for (const Cell& c : kCells) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " column " + std::to_string(c.col));
    EXPECT_EQ(load.cells[at(c.row, c.col)], c.ch);
    EXPECT_EQ(load.cells[at(c.row, c.col) + 1], c.attr);
  }
}

// Each case spoils one line of an otherwise good text and compares the whole message, so the
// wording, the line number and the column are all fixed by this test.
TEST(ScreenFixture, MalformedLinesAreReportedWithTheirLine) {
  struct Case {
    const char* what;
    int line;          // 1-based line to replace; 27 appends
    const char* text;  // nullptr removes the line
    const char* error;
  };
  // Must outlive the table below, which keeps only a pointer to its characters.
  const std::string longRow = "05|" + std::string(81, '.');
  const std::array<Case, 17> kCases = {{
      {"row too long", 5, longRow.c_str(), "t:5: the row runs past column 80"},
      {"no code page 437 glyph", 5, "05|ab\u20ac",
       "t:5: \u20ac at column 3 is not in code page 437"},
      {"tab", 5, "05|\t", "t:5: a control character at column 1"},
      {"not UTF-8", 5, "05|a\xff", "t:5: not UTF-8 at column 2"},
      {"cut UTF-8", 5, "05|\xe2\x95", "t:5: not UTF-8 at column 1"},
      {"row out of order", 5, "06|", "t:5: row 6 where row 5 was due"},
      {"row below the screen", 27, "26|", "t:27: row 26 is off the screen"},
      {"row missing", 25, nullptr, "t: row 25 of the text is missing"},
      {"gap", 26, "1-25: 1-40:07 42-80:07", "t:26: columns from 42 do not follow on column 40"},
      {"overlap", 26, "1-25: 1-40:07 40-80:07", "t:26: columns from 40 do not follow on column 40"},
      {"short of column 80", 26, "1-25: 1-79:07", "t:26: the regions stop at column 79, not 80"},
      {"past column 80", 26, "1-25: 1-81:07", "t:26: columns 1-81 are no range"},
      {"one hex digit", 26, "1-25: 1-80:7",
       "t:26: a region is not columns:attribute (\"3-16:4f\")"},
      {"no colon", 26, "1-25 1-80:07",
       "t:26: an attribute line starts with its rows and a colon (\"24-25:\")"},
      {"rows off the screen", 26, "0-25: 1-80:07", "t:26: rows 0-25 are not on the screen"},
      {"row twice", 27, "5: 1-80:1e", "t:27: row 5 has its attributes twice"},
      {"unknown line", 27, "text: Hello",
       "t:27: neither a row of text (\"07|...\") nor a line of attributes (\"7: 1-80:1e\")"},
  }};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = plainLines();
    const auto index = static_cast<size_t>(c.line - 1);
    if (index == lines.size()) {
      lines.emplace_back(c.text);
    } else if (c.text == nullptr) {
      // Taking out row 25 moves the attribute line up and leaves every remaining line valid. The
      // error comes only after the last line, which is why its message has no line number.
      lines.erase(lines.begin() + static_cast<ptrdiff_t>(index));
    } else {
      lines[index] = c.text;
    }
    const FixtureLoad load = parseScreenFixture(joined(lines), "t");
    EXPECT_FALSE(load.ok);
    EXPECT_EQ(load.error, c.error);
  }
  // A row left without attributes is found once all lines are read.
  std::vector<std::string> lines = plainLines();
  // Every line is valid by itself, so the error again names the text without a line number.
  lines.back() = "1-24: 1-80:07";
  EXPECT_EQ(parseScreenFixture(joined(lines), "t").error, "t: row 25 has no attributes");
}

// Every byte but the two blanks that print as a space (00h, FFh), under attributes that
// change in runs and repeat on some rows, so the rows group into ranges.
ScreenCells busyScreen() {
  // Zeroes here are only a start: the loops write both bytes of every cell.
  ScreenCells cells(kFixtureRows * kFixtureCols * 2);
  for (int row = 1; row <= kFixtureRows; ++row) {
    for (int col = 1; col <= kFixtureCols; ++col) {
      // Counts through the byte values along the rows; 2000 cells are more than enough for all
      // 256. 00h and FFh are replaced because they would print as a space and read back as 20h,
      // and the comparison of bytes would fail.
      const int n = (row * kFixtureCols + col) % 256;
      cells[at(row, col)] = static_cast<uint8_t>(n == 0 || n == 0xFF ? 0x20 : n);
      // The row sets the high half and the column the low half. Column 80 gives 11, so the low
      // half never spills into the background, and rows 24 and 25 give 80h, which brings in the
      // blink bit.
      cells[at(row, col) + 1] = static_cast<uint8_t>(row / 3 * 16 + col / 7);
    }
  }
  return cells;
}

// The round trip covers the trailing blanks cut by the printer and filled in by the parser, and
// the blank line and legend that the parser skips.
TEST(ScreenFixture, PrintedScreenReadsBackTheSame) {
  const ScreenCells cells = busyScreen();
  const std::string printed = formatScreenFixture(cells);
  const FixtureLoad load = parseScreenFixture(printed, "printed");
  ASSERT_TRUE(load.ok) << load.error << "\n" << printed;
  EXPECT_EQ(load.cells, cells);
  // Rows 3 to 5 all give 1 for row / 3, so they share one line. Columns 1 to 6 give 0 for col / 7
  // and columns 7 to 13 give 1, hence 10 and 11.
  EXPECT_NE(printed.find("\n3-5: 1-6:10 7-13:11 "), std::string::npos) << printed;
  EXPECT_NE(printed.find("#   10 black on blue\n"), std::string::npos) << printed;
}

TEST(ScreenFixture, DifferencesNameTheCellsAndShowTheScreen) {
  const FixtureLoad want = parseScreenFixture(joined(plainLines()), "t");
  ASSERT_TRUE(want.ok) << want.error;
  ScreenCells shown = want.cells;
  EXPECT_TRUE(screenMatches(want.cells, shown));
  // One cell differs in its character and the other in its attribute only, so both halves of a
  // cell are shown to count.
  shown[at(3, 4)] = 0x18;
  shown[at(20, 80) + 1] = 0x1B;
  const ::testing::AssertionResult result = screenMatches(want.cells, shown);
  ASSERT_FALSE(result);
  const std::string message = result.message();
  EXPECT_NE(message.find("2 cells differ from the fixture:\n"), std::string::npos) << message;
  EXPECT_NE(message.find("row 3, column 4: expected ' ' 20h attr 07, shown '\u2191' 18h attr 07"),
            std::string::npos)
      << message;
  EXPECT_NE(message.find("row 20, column 80: expected ' ' 20h attr 07, shown ' ' 20h attr 1b"),
            std::string::npos)
      << message;
  EXPECT_NE(message.find("\n03|   \u2191\n"), std::string::npos) << message;
  // Row 20 now differs from its neighbours, so it gets a line of its own, with the changed last
  // column as a region of one.
  EXPECT_NE(message.find("\n20: 1-79:07 80:1b\n"), std::string::npos) << message;
}

// What a terminal cannot show is not a difference there: a blank's foreground, and which
// blank byte it is. Its background and every visible glyph's colours are.
TEST(ScreenFixture, AsShownComparesWhatATerminalShows) {
  // Each case puts one pair of cells into two otherwise equal screens; same is the result expected
  // of AsShown.
  struct Case {
    const char* what;
    uint8_t wantCh, wantAttr, shownCh, shownAttr;
    bool same;
  };
  constexpr std::array<Case, 7> kCases = {{
      {"blank, other foreground", 0x20, 0x1E, 0x20, 0x17, true},
      {"00h shows as a blank", 0x20, 0x1E, 0x00, 0x1E, true},
      {"blank, blinking", 0x20, 0x1E, 0x20, 0x9E, true},
      {"blank, other background", 0x20, 0x1E, 0x20, 0x4E, false},
      {"glyph, other foreground", 'A', 0x1E, 'A', 0x1F, false},
      {"glyph, blinking", 'A', 0x1E, 'A', 0x9E, false},
      {"other glyph", 'A', 0x1E, 'B', 0x1E, false},
  }};
  const FixtureLoad base = parseScreenFixture(joined(plainLines()), "t");
  ASSERT_TRUE(base.ok) << base.error;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ScreenCells want = base.cells, shown = base.cells;
    want[at(9, 9)] = c.wantCh;
    want[at(9, 9) + 1] = c.wantAttr;
    shown[at(9, 9)] = c.shownCh;
    shown[at(9, 9) + 1] = c.shownAttr;
    EXPECT_EQ(static_cast<bool>(screenMatches(want, shown, CellCompare::AsShown)), c.same);
    // Every case differs in at least one byte, so the exact comparison must fail even where
    // AsShown finds no difference.
    EXPECT_FALSE(screenMatches(want, shown, CellCompare::Exact));
  }
  // The report prints a blank with the fixture's foreground: only what shows stands out.
  ScreenCells shown = base.cells;
  // On a blank, 4f against 07 differs visibly in the background alone. The report keeps that 4 and
  // takes the 7 from the fixture, which gives the 47 looked for below.
  shown[at(9, 9) + 1] = 0x4F;
  const std::string message = screenMatches(base.cells, shown, CellCompare::AsShown).message();
  EXPECT_NE(message.find("\n9: 1-8:07 9:47 10-80:07\n"), std::string::npos) << message;
}

}  // namespace
}  // namespace sslog::test
