// The F2, F3 and F7 screens: what they show while they wait, the one key they take, and
// the screen and parameter block they leave behind.
#include "core/section_screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/section_table.h"
#include "logger_fixture.h"
#include "screens/screens.h"
#include "toolkit/background.h"
#include "toolkit/text_output.h"

namespace sslog {
namespace {

constexpr char kPressAnyKey[] =
    "                           Press Any Key                            ";

// Each attribute as the two hex digits screenAttrHex gives, repeated for `count` cells.
std::string attrs(const char* hex, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += hex;
  return out;
}

// Names as a screen row shows them: four columns each, then blanks to column 80.
std::string listRow(const std::vector<std::string>& names) {
  std::string row;
  for (const std::string& n : names) row += (n + "    ").substr(0, 4);
  row.resize(80, ' ');
  return row;
}

// What the panel rows and the message line held while the screen waited for its key.
struct Shown {
  std::vector<std::string> text;   // rows 8..15
  std::vector<std::string> attrs;  // rows 8..15, two hex digits a cell
  std::string message;             // row 22, columns 7..74
};

struct SectionScreenRig : test::LoggerRig {
  SectionScreenRig() {
    buildSectionTable(lg);
    paintScreen();
  }

  // Something to recognise in every cell: a letter and an attribute of its own per row.
  void paintScreen() {
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        const size_t at = static_cast<size_t>(videoOffset(m.video, row - 1, col - 1));
        m.video.mem[at] = static_cast<uint8_t>('A' + (row + col) % 26);
        m.video.mem[at + 1] = static_cast<uint8_t>(0x40 + row);
      }
    }
  }

  // Entries 1.. of workedSections as the multiplier count keeps them: three characters.
  void worked(const std::vector<std::string>& sections) {
    for (size_t i = 0; i < sections.size(); ++i) {
      lg.contest.workedSections.items[i] = (sections[i] + "   ").substr(0, 3);
    }
    lg.contest.multCount = static_cast<int16_t>(sections.size());
  }

  // The table's names from `first` (1-based) on, `count` of them.
  std::vector<std::string> tableNames(int first, int count) const {
    const auto& items = lg.sections.names.items;
    return {items.begin() + first, items.begin() + first + count};
  }

  // Looks at the screen while the program waits, before the next scripted key.
  void captureWhileWaiting(Shown& shown) {
    b.call([&shown](Machine& mm) {
      for (int row = 8; row <= 15; ++row) {
        shown.text.push_back(screenText(mm, row, 1, 80));
        shown.attrs.push_back(screenAttrHex(mm, row, 1, 80));
      }
      shown.message = screenText(mm, 22, 7, 68);
    });
  }

  std::vector<uint8_t> cells(int top, int bottom) const {
    const auto from = m.video.mem.begin() + videoOffset(m.video, top - 1, 0);
    const auto to = m.video.mem.begin() + videoOffset(m.video, bottom, 0);
    return {from, to};
  }
};

const std::string kBlankRow(80, ' ');
const std::string kPanelRowAttrs = attrs("1D", 80);

void expectEmptyPanel(const Shown& shown) {
  ASSERT_EQ(shown.text.size(), 8u);
  for (size_t i = 0; i < shown.text.size(); ++i) {
    EXPECT_EQ(shown.text[i], kBlankRow) << "row " << 8 + i;
    EXPECT_EQ(shown.attrs[i], kPanelRowAttrs) << "row " << 8 + i;
  }
}

TEST(SectionScreens, F2ShowsTwentyFiveWorkedSectionsSortedTwentyToARow) {
  SectionScreenRig rig;
  // Worked in the order the contacts came, not the alphabet's.
  rig.worked({"CT",  "EMA", "ME",  "NH", "RI", "VT", "WMA", "ENY", "NLI", "NNJ", "SNJ", "WNY", "DE",
              "EPA", "DC",  "WPA", "AL", "GA", "KY", "NC",  "SC",  "NFL", "SFL", "TN",  "VA"});
  Shown shown;
  rig.captureWhileWaiting(shown);
  rig.esc();
  const ProgramExit exit = rig.run([&] { showMultsWorked(rig.lg); });
  EXPECT_FALSE(exit.scriptEnded);
  ASSERT_EQ(shown.text.size(), 8u) << rig.screen();
  EXPECT_EQ(shown.text[0],
            "AL  CT  DC  DE  EMA ENY EPA GA  KY  ME  NC  NFL NH  NLI NNJ RI  SC  SFL SNJ TN  ");
  EXPECT_EQ(shown.text[1], listRow({"VA", "VT", "WMA", "WNY", "WPA"}));
  EXPECT_EQ(shown.attrs[0], attrs("1B", 80));
  EXPECT_EQ(shown.attrs[1], attrs("1B", 20) + attrs("1D", 60));
  for (size_t i = 2; i < 8; ++i) {
    EXPECT_EQ(shown.text[i], kBlankRow) << "row " << 8 + i;
    EXPECT_EQ(shown.attrs[i], kPanelRowAttrs) << "row " << 8 + i;
  }
  EXPECT_EQ(shown.message, kPressAnyKey);
}

TEST(SectionScreens, F2WithNoSectionWorkedShowsAnEmptyPanelAndWaitsForAKey) {
  SectionScreenRig rig;
  Shown shown;
  rig.captureWhileWaiting(shown);
  // No key follows: the screen must still be waiting when the script runs out.
  const ProgramExit exit = rig.run([&] { showMultsWorked(rig.lg); });
  EXPECT_TRUE(exit.scriptEnded);
  expectEmptyPanel(shown);
  EXPECT_EQ(shown.message, kPressAnyKey);
  EXPECT_EQ(rig.b.bells, 0);
}

TEST(SectionScreens, F3WithNoContactsShowsAllSeventySevenOnFourRows) {
  SectionScreenRig rig;
  Shown shown;
  rig.captureWhileWaiting(shown);
  rig.esc();
  const ProgramExit exit = rig.run([&] { showMultsNeeded(rig.lg); });
  EXPECT_FALSE(exit.scriptEnded);
  ASSERT_EQ(shown.text.size(), 8u) << rig.screen();
  EXPECT_EQ(shown.text[0], listRow(rig.tableNames(1, 20)));
  EXPECT_EQ(shown.text[1], listRow(rig.tableNames(21, 20)));
  EXPECT_EQ(shown.text[2], listRow(rig.tableNames(41, 20)));
  EXPECT_EQ(shown.text[3], listRow(rig.tableNames(61, 17)));
  EXPECT_EQ(shown.text[0].substr(0, 8), "AB  AK  ");
  EXPECT_EQ(shown.text[3].substr(64, 4), "YU  ");
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(shown.attrs[i], attrs("1B", 80)) << "row " << 8 + i;
  EXPECT_EQ(shown.attrs[3], attrs("1B", 68) + attrs("1D", 12));
  for (size_t i = 4; i < 8; ++i) EXPECT_EQ(shown.text[i], kBlankRow) << "row " << 8 + i;
  EXPECT_EQ(shown.message, kPressAnyKey);
}

TEST(SectionScreens, F3LeavesOutExactlyTheWorkedSections) {
  SectionScreenRig rig;
  // LA worked does not take LAX with it; the worked entries keep their blanks.
  rig.worked({"MI", "LA", "AB", "YU"});
  Shown shown;
  rig.captureWhileWaiting(shown);
  rig.esc();
  rig.run([&] { showMultsNeeded(rig.lg); });
  std::vector<std::string> needed;
  for (const std::string& n : rig.tableNames(1, 77)) {
    if (n != "MI" && n != "LA" && n != "AB" && n != "YU") needed.push_back(n);
  }
  ASSERT_EQ(needed.size(), 73u);
  ASSERT_EQ(shown.text.size(), 8u) << rig.screen();
  EXPECT_EQ(shown.text[0], listRow({needed.begin(), needed.begin() + 20}));
  EXPECT_EQ(shown.text[1], listRow({needed.begin() + 20, needed.begin() + 40}));
  EXPECT_EQ(shown.text[2], listRow({needed.begin() + 40, needed.begin() + 60}));
  EXPECT_EQ(shown.text[3], listRow({needed.begin() + 60, needed.end()}));
  EXPECT_NE(shown.text[1].find("LAX "), std::string::npos);
  EXPECT_EQ(shown.text[1].find("LA  "), std::string::npos);
}

TEST(SectionScreens, F3AfterAllSeventySevenWorkedShowsAnEmptyPanel) {
  SectionScreenRig rig;
  rig.worked(rig.tableNames(1, 77));
  Shown shown;
  rig.captureWhileWaiting(shown);
  rig.esc();
  const ProgramExit exit = rig.run([&] { showMultsNeeded(rig.lg); });
  EXPECT_FALSE(exit.scriptEnded);
  expectEmptyPanel(shown);
  EXPECT_EQ(shown.message, kPressAnyKey);
}

struct Screen {
  const char* name;
  void (*show)(Logger&);
};
// F2 and F3 give back what their sort gave, for the loop; these tests look at the screen.
void showWorked(Logger& lg) { showMultsWorked(lg); }
void showNeeded(Logger& lg) { showMultsNeeded(lg); }
const Screen kPanelScreens[] = {
    {"F2", showWorked},
    {"F3", showNeeded},
};
const Screen kAllScreens[] = {
    {"F2", showWorked},
    {"F3", showNeeded},
    {"F7", showSectionScreen},
};

TEST(SectionScreens, EachPanelPutsTheRecentContactsAndRow15BackAndKeepsColumn) {
  for (const Screen& s : kPanelScreens) {
    SectionScreenRig rig;
    rig.worked({"WY", "AK", "MI"});
    // Row 15 holds the air-time line and, further right, the lock-key indicators on the
    // main screen's red: no pass of the loop draws the right part again.
    ToolkitParams& p = rig.lg.params;
    p.Row = 15;
    p.Column = 67;
    p.TextAttr = 0x4E;
    PrintAt(rig.tk, "Cap Num Ins", p);
    const std::vector<uint8_t> before = rig.cells(8, 15);
    const std::vector<uint8_t> aboveBefore = rig.cells(1, 7);
    rig.lg.params.Column = 42;
    rig.lg.params.AsciiCode = 27;
    rig.esc();
    const ProgramExit exit = rig.run([&] { s.show(rig.lg); });
    EXPECT_FALSE(exit.scriptEnded) << s.name;
    EXPECT_EQ(rig.cells(8, 15), before) << s.name << "\n" << rig.screen();
    EXPECT_EQ(rig.cells(1, 7), aboveBefore) << s.name;
    EXPECT_EQ(rig.lg.params.Column, 42) << s.name;
    EXPECT_EQ(rig.lg.params.AsciiCode, 0) << s.name;
  }
}

TEST(SectionScreens, EachScreenTakesExactlyTheOneKeyThatClosesIt) {
  struct Key {
    const char* name;
    uint16_t word;
  };
  const Key keys[] = {
      {"ESC", keyWord(1, 27)},
      {"Enter", keyWord(28, 13)},
      {"F1", keyWord(59, 0)},
      {"x", keyWord(0x2D, 'x')},
  };
  for (const Screen& s : kAllScreens) {
    for (const Key& k : keys) {
      SectionScreenRig rig;
      rig.lg.params.AsciiCode = 13;
      rig.b.key(k.word);
      const ProgramExit exit = rig.run([&] { s.show(rig.lg); });
      EXPECT_FALSE(exit.scriptEnded) << s.name << " " << k.name;
      EXPECT_TRUE(rig.b.scriptDone()) << s.name << " " << k.name;
      EXPECT_EQ(rig.m.keyboard.count, 0) << s.name << " " << k.name;
      EXPECT_EQ(rig.lg.params.AsciiCode, 0) << s.name << " " << k.name;
    }
  }
}

TEST(SectionScreens, F7ShowsTheSectionListAndPutsTheWholeScreenBack) {
  // The picture's first row as it shows on a screen of its own.
  test::LoggerRig plain;
  SectionListScreen(plain.tk, 0, 0);
  const std::string pictureText = screenText(plain.m, 1, 1, 80);
  const std::string pictureAttrs = screenAttrHex(plain.m, 1, 1, 80);

  SectionScreenRig rig;
  const std::vector<uint8_t> before = rig.cells(1, 25);
  ASSERT_NE(screenText(rig.m, 1, 1, 80), pictureText);
  ToolkitParams& p = rig.lg.params;
  // The status clock runs right of "Time :" as the start-up put it.
  p.Row = 5;
  p.Column = 25;
  p.ClockAttr = colorAttr(14, 4);
  p.Param1 = 3;
  ClockOn(rig.tk, p);
  p.Row = 17;
  p.Column = 42;
  p.AsciiCode = 27;
  std::string shownText, shownAttrs;
  bool clockDuring = true;
  rig.b.call([&](Machine& m) {
    shownText = screenText(m, 1, 1, 80);
    shownAttrs = screenAttrHex(m, 1, 1, 80);
    clockDuring = rig.tk.background.clockOn;
  });
  rig.esc();
  const ProgramExit exit = rig.run([&] { showSectionScreen(rig.lg); });
  EXPECT_FALSE(exit.scriptEnded);
  EXPECT_EQ(shownText, pictureText);
  EXPECT_EQ(shownAttrs, pictureAttrs);
  EXPECT_EQ(rig.cells(1, 25), before) << rig.screen();
  EXPECT_EQ(p.Row, 17);
  EXPECT_EQ(p.Column, 42);
  EXPECT_EQ(p.AsciiCode, 0);
  // The picture covers the clock's place: it stops, and starts again where and how it ran.
  EXPECT_FALSE(clockDuring);
  const BackgroundState& clock = rig.tk.background;
  EXPECT_TRUE(clock.clockOn);
  EXPECT_EQ(clock.clockRow, 5);
  EXPECT_EQ(clock.clockColumn, 25);
  EXPECT_EQ(clock.clockAttr, colorAttr(14, 4));
  EXPECT_EQ(clock.clockFormat, 2);
}

}  // namespace
}  // namespace sslog
