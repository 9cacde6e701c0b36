// Each picture shown on the headless machine against its fixture, and the pictures' own
// promises: where the field-help arrows point, the two section lists' abbreviations, the
// main screen's blank places.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "screens/picture_table.h"
#include "screens/screen_fixture.h"
#include "screens/screens.h"
#include "section_lists.h"

namespace sslog::test {
namespace {

// A value no picture uses, in every cell and as every attribute: a cell a picture leaves
// unwritten still holds it and shows up as a difference.
constexpr uint8_t kStrayChar = 0x07;
constexpr uint8_t kStrayAttr = 0x5A;

struct Rig {
  HeadlessBackend b;
  Machine m;
  Toolkit tk;

  Rig() {
    headlessMachine(m, b);
    ToolkitAttach(tk, m);
    for (size_t i = 0; i < m.video.mem.size(); i += 2) {
      m.video.mem[i] = kStrayChar;
      m.video.mem[i + 1] = kStrayAttr;
    }
  }
};

// The cells of a picture shown at its stored place.
ScreenCells shown(void (*show)(Toolkit&, int16_t, int16_t)) {
  Rig rig;
  show(rig.tk, 0, 0);
  return rig.m.video.mem;
}

size_t at(int row, int col) {
  return static_cast<size_t>(((row - 1) * kFixtureCols + col - 1) * 2);
}

class Pictures : public ::testing::TestWithParam<Picture> {};

INSTANTIATE_TEST_SUITE_P(All, Pictures, ::testing::ValuesIn(kPictures),
                         [](const ::testing::TestParamInfo<Picture>& picture) {
                           return std::string(picture.param.name);
                         });

TEST_P(Pictures, ShownAtItsPlaceEqualsTheFixture) {
  const FixtureLoad want = loadScreenFixture(GetParam().fixture);
  ASSERT_TRUE(want.ok) << want.error;
  Rig rig;
  videoSetCursor(rig.m.video, 11, 37);
  videoSetCursorShape(rig.m.video, 6, 7);
  GetParam().show(rig.tk, 0, 0);
  EXPECT_TRUE(screenMatches(want.cells, rig.m.video.mem));
  // Pictures are drawn while the operator is not typing: the cursor stays as it was.
  EXPECT_EQ(rig.m.video.cursorRow, 11);
  EXPECT_EQ(rig.m.video.cursorCol, 37);
  EXPECT_EQ(rig.m.video.cursorStart, 6);
  EXPECT_EQ(rig.m.video.cursorEnd, 7);
}

// Placed elsewhere, the picture's rows run on in screen order: row r, column c of the
// picture lands (r - 1) * 80 + (c - 1) cells after the given place. A 50-row screen leaves
// room for the whole picture below row 20.
TEST(PicturePlacement, ShownAtAGivenRowAndColumn) {
  const FixtureLoad want = loadScreenFixture("field_help_screen.txt");
  ASSERT_TRUE(want.ok) << want.error;
  Rig rig;
  rig.m.video.rows = 50;
  rig.m.video.mem.assign(50 * 80 * 2, kStrayAttr);
  FieldHelpScreen(rig.tk, 20, 5);
  const size_t start = static_cast<size_t>((19 * 80 + 4) * 2);
  const auto& mem = rig.m.video.mem;
  const ScreenCells placed(mem.begin() + static_cast<ptrdiff_t>(start),
                           mem.begin() + static_cast<ptrdiff_t>(start + want.cells.size()));
  EXPECT_TRUE(screenMatches(want.cells, placed));
  EXPECT_TRUE(std::all_of(mem.begin(), mem.begin() + static_cast<ptrdiff_t>(start), [](uint8_t b) {
    return b == kStrayAttr;
  })) << "a cell before the given place was written";
  EXPECT_TRUE(std::all_of(mem.begin() + static_cast<ptrdiff_t>(start + want.cells.size()),
                          mem.end(), [](uint8_t b) { return b == kStrayAttr; }))
      << "a cell after the picture's end was written";
}

// The field-help arrows point at the fields they explain, each in light cyan on blue.
TEST(FieldHelpScreen, ArrowsPointAtTheirFields) {
  struct Arrows {
    int row;
    uint8_t glyph;  // 24 up, 25 down
    std::vector<int> columns;
  };
  const std::array<Arrows, 3> kArrows = {{
      {7, 24, {76}},
      {8, 24, {9, 25, 39, 52, 64}},
      {15, 25, {3, 8, 16, 24, 30, 36, 40, 49, 59, 67, 76}},
  }};
  const ScreenCells cells = shown(&FieldHelpScreen);
  for (const Arrows& a : kArrows) {
    SCOPED_TRACE("row " + std::to_string(a.row));
    std::vector<int> found;
    for (int col = 1; col <= kFixtureCols; ++col) {
      const uint8_t ch = cells[at(a.row, col)];
      if (ch != 24 && ch != 25) continue;
      found.push_back(col);
      EXPECT_EQ(ch, a.glyph) << "arrow the wrong way at column " << col;
    }
    EXPECT_EQ(found, a.columns);
    for (int col : a.columns) EXPECT_EQ(cells[at(a.row, col) + 1], 0x1B) << "column " << col;
  }
}

std::string spaced(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

struct Entry {
  std::string name, abbreviation;
};

bool isAbbreviation(const std::string& word) {
  return word.size() >= 2 && word.size() <= 3 &&
         std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool startsAName(const std::string& word) {
  return word.size() >= 2 && word[0] >= 'A' && word[0] <= 'Z' && word[1] >= 'a' && word[1] <= 'z';
}

// One column of the list on one row: "Name Words ABBR", sometimes two such pairs. An
// abbreviation is a word of two or three capitals that ends the column or is followed by a
// new name ("NY - Long Island" keeps its NY).
std::vector<Entry> entriesIn(const ScreenCells& cells, int row, int from, int to) {
  std::string text;
  for (int col = from; col <= to; ++col) text += static_cast<char>(cells[at(row, col)]);
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  std::vector<Entry> entries;
  std::string name;
  for (size_t i = 0; i < words.size(); ++i) {
    const bool last = i + 1 == words.size();
    if (isAbbreviation(words[i]) && (last || startsAName(words[i + 1]))) {
      entries.push_back({name, words[i]});
      name.clear();
    } else {
      name += (name.empty() ? "" : " ") + words[i];
    }
  }
  if (!name.empty()) entries.push_back({name, ""});  // a name without its abbreviation
  return entries;
}

// Where a section list stands on the screen: the cells each of its columns spans and the
// rows the columns run down.
struct ListLayout {
  void (*show)(Toolkit&, int16_t, int16_t);
  std::vector<std::array<int, 2>> columns;  // first and last screen column of each
  int top, bottom;
};

// The original rules' list: three columns on every row.
const ListLayout kOriginalList = {&SectionListScreen, {{2, 28}, {29, 55}, {56, 79}}, 1, 25};

// Today's list: four columns of 19 cells from column 3 (a name in 14, a blank, the
// abbreviation in 3, a blank between columns) on rows 2..23.
const ListLayout kCurrentList = {
    &CurrentSectionListScreen, {{3, 20}, {22, 39}, {41, 58}, {60, 77}}, 2, 23};

// One column of a list read down: the entries of each of its rows.
using ListColumn = std::vector<std::vector<Entry>>;

// A list's columns from left to right.
std::vector<ListColumn> listColumns(const ListLayout& list) {
  const ScreenCells cells = shown(list.show);
  std::vector<ListColumn> out;
  for (const auto& c : list.columns) {
    ListColumn& column = out.emplace_back();
    for (int row = list.top; row <= list.bottom; ++row) {
      column.push_back(entriesIn(cells, row, c[0], c[1]));
    }
  }
  return out;
}

// The places of a list's columns, read down one column after the other.
ListColumn listPlaces(const ListLayout& list) {
  ListColumn out;
  for (const ListColumn& column : listColumns(list)) {
    out.insert(out.end(), column.begin(), column.end());
  }
  return out;
}

// Each name of the cases stands in the list once, followed by its own abbreviation.
void expectNamesCarryTheirAbbreviation(const ListLayout& list, const std::vector<Entry>& cases) {
  const ListColumn places = listPlaces(list);
  for (const Entry& want : cases) {
    std::vector<std::string> found;
    for (const auto& place : places) {
      for (const Entry& e : place) {
        if (e.name == want.name) found.push_back(e.abbreviation);
      }
    }
    EXPECT_EQ(found, std::vector<std::string>{want.abbreviation}) << want.name;
  }
}

// Down the columns the first entry of each place runs through the sorted table; the two
// places that hold a second entry hold the table's last two (Wyoming and Yukon).
TEST(SectionListScreen, AbbreviationsAreTheSectionTableInOrder) {
  std::vector<std::string> firsts, seconds;
  for (const auto& place : listPlaces(kOriginalList)) {
    ASSERT_FALSE(place.empty()) << "a place of the list is empty";
    ASSERT_LE(place.size(), 2u) << place[0].name;
    for (const Entry& e : place) ASSERT_FALSE(e.abbreviation.empty()) << e.name;
    firsts.push_back(place[0].abbreviation);
    if (place.size() == 2) seconds.push_back(place[1].abbreviation);
  }
  const std::vector<std::string>& sorted = test::kSectionsSorted;
  ASSERT_EQ(sorted.size(), 77u);
  // Compared as one line each, so a failure shows the whole list.
  EXPECT_EQ(spaced(firsts), spaced({sorted.begin(), sorted.end() - 2}));
  std::sort(seconds.begin(), seconds.end());
  EXPECT_EQ(spaced(seconds), spaced({sorted.end() - 2, sorted.end()}));
}

TEST(SectionListScreen, NamesCarryTheirOwnAbbreviation) {
  expectNamesCarryTheirAbbreviation(kOriginalList, {{"West New York", "WNY"},
                                                    {"Vermont", "VT"},
                                                    {"Wyoming", "WY"},
                                                    {"Yukon", "YU"},
                                                    {"Utah", "UT"},
                                                    {"NY - Long Island", "NLI"}});
}

// Read down the four columns, one entry a place, the abbreviations are the sorted table:
// 22 in the first column and 21 in each of the others, each column filled from the top with
// the rest of it blank.
TEST(CurrentSectionListScreen, AbbreviationsAreTheSectionTableInOrder) {
  std::vector<std::string> abbreviations;
  std::vector<size_t> lengths;
  for (const ListColumn& column : listColumns(kCurrentList)) {
    size_t filled = 0;
    while (filled < column.size() && !column[filled].empty()) ++filled;
    lengths.push_back(filled);
    for (size_t i = 0; i < column.size(); ++i) {
      const auto& place = column[i];
      SCOPED_TRACE("column " + std::to_string(lengths.size()) + ", row " +
                   std::to_string(kCurrentList.top + static_cast<int>(i)));
      if (i >= filled) {
        EXPECT_TRUE(place.empty()) << "an entry below a blank place: " << place[0].name;
        continue;
      }
      ASSERT_EQ(place.size(), 1u) << place[0].name;
      ASSERT_FALSE(place[0].abbreviation.empty()) << place[0].name;
      abbreviations.push_back(place[0].abbreviation);
    }
  }
  EXPECT_EQ(lengths, (std::vector<size_t>{22, 21, 21, 21}));
  const std::vector<std::string>& sorted = test::kCurrentSectionsSorted;
  ASSERT_EQ(sorted.size(), 85u);
  EXPECT_EQ(spaced(abbreviations), spaced(sorted));
}

// Names the word reader could split wrongly (the "DC" in Maryland's name, the slash, the
// dots, a name of the full 14 cells) and the corners of the list.
TEST(CurrentSectionListScreen, NamesCarryTheirOwnAbbreviation) {
  expectNamesCarryTheirAbbreviation(kCurrentList, {{"Ontario North", "ONN"},
                                                   {"Maryland / DC", "MDC"},
                                                   {"Territories", "TER"},
                                                   {"Gold.Horseshoe", "GH"},
                                                   {"Wyoming", "WY"},
                                                   {"Alberta", "AB"},
                                                   {"Kentucky", "KY"},
                                                   {"Nfld/Labrador", "NL"},
                                                   {"NY-Long Island", "NLI"},
                                                   {"P. Edward Isl.", "PE"}});
}

// Each entry stands in its fields: the name from the column's first cell, then a blank and
// the abbreviation, so the abbreviations line up down every column. Between the columns,
// and on rows 1, 24 and 25, there are blanks inside the frame of columns 1 and 80.
TEST(CurrentSectionListScreen, EntriesStandInTheirFieldsInsideTheFrame) {
  const ScreenCells cells = shown(&CurrentSectionListScreen);
  const auto text = [&](int row, int from, int to) {
    std::string out;
    for (int col = from; col <= to; ++col) out += static_cast<char>(cells[at(row, col)]);
    return out;
  };
  const std::vector<ListColumn> columns = listColumns(kCurrentList);
  for (size_t k = 0; k < columns.size(); ++k) {
    const int first = kCurrentList.columns[k][0];
    for (size_t i = 0; i < columns[k].size(); ++i) {
      if (columns[k][i].empty()) continue;
      const Entry& e = columns[k][i][0];
      const int row = kCurrentList.top + static_cast<int>(i);
      ASSERT_LE(e.name.size(), 14u) << e.name;
      ASSERT_LE(e.abbreviation.size(), 3u) << e.name;
      std::string fields = e.name;
      fields.resize(15, ' ');
      fields += e.abbreviation;
      fields.resize(18, ' ');
      EXPECT_EQ(text(row, first, first + 17), fields) << "row " << row << ", column " << k + 1;
    }
  }
  for (int row = 1; row <= kFixtureRows; ++row) {
    const bool listRow = row >= kCurrentList.top && row <= kCurrentList.bottom;
    EXPECT_EQ(cells[at(row, 1)], 0xBA) << "row " << row;  // ║
    EXPECT_EQ(cells[at(row, kFixtureCols)], 0xBA) << "row " << row;
    for (int col = 2; col < kFixtureCols; ++col) {
      const bool inField = std::any_of(kCurrentList.columns.begin(), kCurrentList.columns.end(),
                                       [col](const auto& c) { return col >= c[0] && col <= c[1]; });
      if (!(listRow && inField)) {
        EXPECT_EQ(cells[at(row, col)], ' ') << "row " << row << " column " << col;
      }
    }
  }
}

// The places the other parts of the program print into hold blanks (20h), and only the
// table's and the box's own borders stand between them.
TEST(MainScreen, BlankPlacesAreBlank) {
  struct Place {
    const char* what;
    int top, bottom, from, to;
  };
  // Two places a line in aligned columns, in the order the screen reads.
  // clang-format off
  constexpr std::array<Place, 24> kPlaces = {{
      {"date",            5,  5,  7, 16}, {"clock",       5,  5, 23, 30},
      {"QSOs",            5,  5, 37, 43}, {"mults",       5,  5, 51, 53},
      {"score",           5,  5, 61, 69}, {"max records", 5,  5, 74, 80},
      {"recent contacts", 8, 14,  1, 80}, {"lock keys",  15, 15, 67, 77},
      {"band",           19, 19,  2,  5}, {"date",       19, 19,  7, 14},
      {"on-off time",    19, 19, 16, 26}, {"my number",  19, 19, 28, 32},
      {"his number",     19, 19, 34, 38}, {"precedence", 19, 19, 40, 44},
      {"call",           19, 19, 46, 55}, {"check",      19, 19, 57, 62},
      {"section",        19, 19, 64, 71}, {"mults",      19, 19, 73, 79},
      {"message",        22, 22,  7, 74}, {"F1/F6 name", 24, 25,  4, 16},
      {"F2/F7 name",     24, 25, 20, 31}, {"F3/F8 name", 24, 25, 35, 47},
      {"F4/F9 name",     24, 25, 51, 64}, {"F5/F10 name",24, 25, 68, 80},
  }};
  // clang-format on
  const ScreenCells cells = shown(&MainScreen);
  for (const Place& p : kPlaces) {
    for (int row = p.top; row <= p.bottom; ++row) {
      for (int col = p.from; col <= p.to; ++col) {
        EXPECT_EQ(cells[at(row, col)], ' ') << p.what << ", row " << row << " column " << col;
      }
    }
  }
  // The entry row's cells are exactly the table's: a border at each junction above.
  for (int col = 1; col <= kFixtureCols; ++col) {
    const bool junction = cells[at(18, col)] != 0xCD;                            // ═
    EXPECT_EQ(cells[at(19, col)] == 0xBA, junction) << "row 19 column " << col;  // ║
  }
  EXPECT_EQ(cells[at(22, 6)], 0xBA);
  EXPECT_EQ(cells[at(22, 75)], 0xBA);
}

}  // namespace
}  // namespace sslog::test
