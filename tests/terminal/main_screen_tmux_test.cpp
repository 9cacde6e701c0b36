// The real binary in tmux at 80 x 25: the main screen's title, box lines and key names
// stand where they belong once the logger has started.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "tmux_session.h"

namespace sslog {
namespace {

// Cuts one captured screen into rows and compares thirteen of them whole, so a glyph shifted by a
// single column fails its row. The capture is taken once, after startContest succeeds and before a
// band is typed, which is why the band cell is still blank. The logger is then ended and its exit
// status checked.
std::vector<std::string> rowsOf(const std::string& screen) {
  std::vector<std::string> rows;
  std::istringstream in(screen);
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

// capture-pane drops the blanks at the end of a row.
std::string trimmedEnd(std::string s) {
  // For a row of blanks only, or an empty one, find_last_not_of gives npos, and npos + 1 wraps to
  // 0, so the whole string is erased.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

TEST(MainScreenInTmux, TitleBoxesAndKeyNamesStandInTheirRows) {
  if (!test::haveTmux()) GTEST_SKIP() << "tmux is not installed: the main screen test cannot run";
  test::TempDir dir;
  // The sleep keeps the pane alive once the logger has ended, so a late failure can still print
  // the screen.
  test::TmuxSession tmux(
      dir.path(), "sh -c '" + std::string(SSLOG_BINARY) + "; echo $? > code; exec sleep 60'");
  ASSERT_TRUE(tmux.startContest()) << tmux.screen();
  const std::vector<std::string> rows = rowsOf(tmux.screen());
  // Must stop the test here: the loop below indexes up to rows[24] without a bounds check.
  ASSERT_GE(rows.size(), 25u) << tmux.screen();
  struct Row {
    int row;
    const char* text;
  };
  // Texts carry no blanks at their end, since the captured side is trimmed before comparing.
  const Row expected[] = {
      {1, "╦═╗                 ╖              ╔══                             ╥╔╕"},
      {4, "╩ ╩ ╚═╝ ╚╦╝ ╚═╛ ╩ ╩ ╩═╝ ╚═╛ ╩      ══╝ ╚╩╝ ╚═╛ ╚═╛ ╠═╝ ╘═╝  ╩  ╚═╩ ╩ ╩ ╚═╛ ╘═╝"},
      {6, "════════════════════════════════════════════════════════════════════════════════"},
      {16, "╔════╦════════╦═══════════╦═════╦═════╦═════╦══════════╦══════╦════════╦═══════╗"},
      {17, "║Band║ Date   ║On-Off Time║ My# ║ His#║ PREC║  CALL    ║Check ║Section ║ Mults ║"},
      {18, "╠════╬════════╬═══════════╬═════╬═════╬═════╬══════════╬══════╬════════╬═══════╣"},
      {19, "║    ║        ║           ║1    ║     ║     ║          ║      ║        ║       ║"},
      {20, "╚════╩════════╩═══════════╩═════╩═════╩═════╩══════════╩══════╩════════╩═══════╝"},
      {21, "     ╔════════════════════════════════════════════════════════════════════╗"},
      {22, "     ║                Enter Current Band  (10,15,20,40,80,160)            ║"},
      {23, "     ╚════════════════════════════════════════════════════════════════════╝"},
      {24, "F1- Validate    F2- Mults-had  F3- Mults-need  F4- Previous     F5- List"},
      {25, "F6- Change Band F7- Sections   F8-             F9-  HELP !      F0- WRITE LOG"},
  };
  for (const Row& r : expected) {
    EXPECT_EQ(trimmedEnd(rows[static_cast<size_t>(r.row - 1)]), r.text) << "row " << r.row;
  }
  ASSERT_TRUE(tmux.quit()) << tmux.screen();
  EXPECT_TRUE(test::TmuxSession::waitForExitCode(dir.path(), "0")) << tmux.screen();
}

}  // namespace
}  // namespace sslog
