#pragma once
// Screen fixtures: the 25 x 80 text screen written as rows of UTF-8 glyphs and lines of
// attribute regions (the form is in tests/screens/README.md), loaded into cells as video
// memory holds them, compared with a screen, and a screen printed back in the same form.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sslog::test {

constexpr int kFixtureRows = 25;
constexpr int kFixtureCols = 80;

// Character byte then attribute byte for each cell, row by row, as video memory has them.
using ScreenCells = std::vector<uint8_t>;

struct FixtureLoad {
  bool ok = false;
  ScreenCells cells;  // kFixtureRows * kFixtureCols * 2 bytes when ok
  std::string error;  // "name:line: what is wrong" when not ok
};

// Reads fixture text; `name` heads the error message.
FixtureLoad parseScreenFixture(const std::string& text, const std::string& name);

// Reads a file of the fixture folder by its name ("main_screen.txt").
FixtureLoad loadScreenFixture(const std::string& file);

// The cells in fixture form: the text rows, the attribute lines, then a legend of the
// attributes as comments. Trailing blanks of a row are left off.
std::string formatScreenFixture(const ScreenCells& cells);

enum class CellCompare {
  Exact,    // the character byte and the attribute byte
  AsShown,  // what a terminal shows: the glyph, background and blink, and the foreground
            // only where the glyph is not blank (00h, 20h and FFh all show as a blank)
};

// Success when every cell matches; otherwise the number of differing cells, the first few
// with their place and both values, and the actual screen in fixture form.
::testing::AssertionResult screenMatches(const ScreenCells& expected, const ScreenCells& actual,
                                         CellCompare how = CellCompare::Exact);

}  // namespace sslog::test
