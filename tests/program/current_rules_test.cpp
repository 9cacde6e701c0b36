// A contest under today's rules, the whole program on the headless machine: a precedence,
// a check and a section each refused as today's rules refuse them, then a contact with
// ONN and check 00; F3 with the 84 sections still needed, F7 with today's section list,
// and the log sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "logger_fixture.h"
#include "platform/files.h"
#include "screens/screen_fixture.h"
#include "section_lists.h"

namespace sslog {
namespace {

const std::string kBadPrec = "     ********  INVALID Precedence - Q A B U M or S  *******         ";
const std::string kBadCheck =
    "     ********  Invalid CHECK # - Valid range is 00-99 ******        ";
const std::string kBadSection =
    "        ********  INVALID Section   F7 = Valid Sections  *******    ";

std::string messageRow(const Machine& m) { return screenText(m, 22, 7, 67); }

TEST(TodaysRules, AContactWithONNAndCheck00IsLoggedCountedListedAndWrittenToTheSheet) {
  test::LoggerRig rig;
  rig.lg.rules = ContestRules::Current;
  rig.band("20");
  std::vector<std::string> refusals;
  // Once the refusal's tone has sounded, the message row as the operator sees it.
  auto message = [&] {
    rig.b.advance(900);
    rig.b.call([&](Machine& m) { refusals.push_back(messageRow(m)); });
  };
  rig.fields({"ve3aa", "12", "x"});
  rig.enter();
  message();        // X is no precedence today
  rig.b.text("q");  // the field was emptied: Q is typed into a blank one
  rig.enter();
  rig.b.text("ab");  // no year
  rig.enter();
  message();
  rig.b.text("00");
  rig.enter();
  rig.b.text("on");  // Ontario is four sections now
  rig.enter();
  message();
  rig.b.text("onn");
  rig.fkey(1);
  std::vector<std::string> needed;
  rig.fkey(3);
  rig.b.call([&](Machine& m) {
    for (int row = 8; row <= 13; ++row) needed.push_back(screenText(m, row, 1, 80));
  });
  rig.esc();
  test::ScreenCells sectionList;
  rig.fkey(7);
  rig.b.call([&](Machine& m) { sectionList = m.video.mem; });
  rig.esc();
  rig.fkey(10);
  rig.quit();
  const ProgramExit end = rig.run();
  ASSERT_FALSE(end.scriptEnded) << rig.screen();
  EXPECT_EQ(end.code, 0);

  EXPECT_EQ(refusals, (std::vector<std::string>{kBadPrec.substr(0, 67), kBadCheck.substr(0, 67),
                                                kBadSection.substr(0, 67)}));
  std::string log;
  ASSERT_TRUE(fileReadAll("ss.dat", log).ok());
  ASSERT_EQ(log.size(), 49u);
  EXPECT_EQ(log.substr(0, 30), "20  VE3AA     12   Q00ONN 1   ");
  EXPECT_EQ(log.substr(47), " 1");

  std::vector<std::string> missing;
  for (const std::string& s : test::kCurrentSectionsSorted) {
    if (s != "ONN") missing.push_back(s);
  }
  ASSERT_EQ(missing.size(), 84u);
  std::vector<std::string> rows;
  for (size_t first = 0; first < 120; first += 20) {
    const size_t from = std::min(first, missing.size());
    const size_t to = std::min(first + 20, missing.size());
    rows.push_back(test::panelRow({missing.begin() + static_cast<std::ptrdiff_t>(from),
                                   missing.begin() + static_cast<std::ptrdiff_t>(to)}));
  }
  EXPECT_EQ(needed, rows) << "five rows, the fifth of four, and row 13 blank";

  const test::FixtureLoad fixture = test::loadScreenFixture("current_section_list_screen.txt");
  ASSERT_TRUE(fixture.ok) << fixture.error;
  EXPECT_TRUE(test::screenMatches(fixture.cells, sectionList));

  std::string sheet;
  ASSERT_TRUE(fileReadAll("sweeps.txt", sheet).ok());
  EXPECT_NE(sheet.find("    Q    VE3AA       00     ONN       1\r\n"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("Multipliers :\r\n\r\nONN           \r\n"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("Total Mults    =  1 \r\n"), std::string::npos) << sheet;
}

}  // namespace
}  // namespace sslog
