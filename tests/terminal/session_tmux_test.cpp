// A whole first run of the real binary in tmux at 80 x 25: the UTC dialogue of a new
// contest, three contacts on the status line, the panel and the air-time line, F2 and F3
// leaving row 15 in its colours, and the orderly end with the contest's date in ss.dat.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "tmux_session.h"

namespace sslog {
namespace {

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// One row of the pane with its colours, as capture-pane -e gives them.
std::string rowWithColours(const test::TmuxSession& tmux, int row) {
  const std::string r = std::to_string(row - 1);
  return test::shellOutput(tmux.tmux() + " capture-pane -p -e -t t -S " + r + " -E " + r);
}

void typeContact(test::TmuxSession& tmux, const std::vector<std::string>& fields) {
  tmux.send("-l " + fields[0]);
  for (size_t i = 1; i < fields.size(); ++i) {
    tmux.send("Enter");
    tmux.send("-l " + fields[i]);
  }
  tmux.send("F1");
}

TEST(SessionInTmux, DialogueThenThreeContactsOnTheStatusLinePanelAndAirTimeLine) {
  if (!test::haveTmux()) GTEST_SKIP() << "tmux is not installed: the session test cannot run";
  test::TempDir dir;
  test::TmuxSession tmux(dir.path(), "sh -c '" + std::string(SSLOG_BINARY) +
                                         "; echo $? > code; exec sleep 60'");
  ASSERT_TRUE(tmux.waitFor("UTC DATE (mm-dd-yy) :")) << tmux.screen();
  const std::vector<std::string> dialogue = lines(tmux.screen());
  ASSERT_GE(dialogue.size(), 13u);
  EXPECT_EQ(dialogue[6], "              Please enter the current UTC Date and UTC time");
  EXPECT_NE(dialogue[7].find("Press ESC when finished..."), std::string::npos);
  EXPECT_NE(dialogue[9].find("╔═══"), std::string::npos);
  EXPECT_NE(dialogue[11].find("UTC TIME (hhmm)     :"), std::string::npos);
  ASSERT_TRUE(tmux.startContest("11-05-94", "2105")) << tmux.screen();

  tmux.send("-l 20");
  tmux.send("Enter");
  typeContact(tmux, {"w1aw", "12", "a", "72", "ct"});
  ASSERT_TRUE(tmux.waitFor("║2    ║")) << tmux.screen();
  typeContact(tmux, {"k1abc", "5", "b", "99", "ema"});
  ASSERT_TRUE(tmux.waitFor("║3    ║")) << tmux.screen();
  typeContact(tmux, {"ve3xyz", "1234", "q", "7", "on"});
  ASSERT_TRUE(tmux.waitFor("║4    ║")) << tmux.screen();
  // The clock is drawn at its first update, about a second after the main screen is up.
  EXPECT_TRUE(tmux.waitFor("Time :  21")) << tmux.screen();
  const std::vector<std::string> rows = lines(tmux.screen());
  ASSERT_GE(rows.size(), 15u);
  // Row 5: the contest's date, the clock from the time typed, the totals.
  EXPECT_EQ(rows[4].substr(0, 15), "Date :11-05-94 ");
  EXPECT_NE(rows[4].find("QSOs :    3  Mults : 3 Score :      18 Max:"), std::string::npos)
      << rows[4];
  // The panel: oldest on row 12, newest on row 14, the call from column 47.
  EXPECT_EQ(rows[11].substr(46, 10), "W1AW      ");
  EXPECT_EQ(rows[12].substr(46, 10), "K1ABC     ");
  EXPECT_EQ(rows[13].substr(46, 10), "VE3XYZ    ");
  EXPECT_EQ(rows[13].substr(1, 13), "20   11-05-94");
  EXPECT_EQ(rows[14].substr(0, 47), " [ Airtime = 0 Hours 0 Minutes    -  QSO P/H ]");

  // F2 and F3 cover rows 8 to 15 for a while; row 15 comes back in its own colours.
  const std::string row15 = rowWithColours(tmux, 15);
  tmux.send("F2");
  ASSERT_TRUE(tmux.waitFor("Press Any Key")) << tmux.screen();
  EXPECT_NE(lines(tmux.screen())[7].find("CT  EMA ON"), std::string::npos) << tmux.screen();
  tmux.send("Space");
  ASSERT_TRUE(tmux.waitFor("Logging QSO")) << tmux.screen();
  tmux.send("F3");
  ASSERT_TRUE(tmux.waitFor("Press Any Key")) << tmux.screen();
  tmux.send("Space");
  ASSERT_TRUE(tmux.waitFor("Logging QSO")) << tmux.screen();
  EXPECT_TRUE(test::TmuxSession::waitUntil([&] { return rowWithColours(tmux, 15) == row15; },
                                           2000))
      << rowWithColours(tmux, 15) << "\nwas\n" << row15;

  ASSERT_TRUE(tmux.quit()) << tmux.screen();
  ASSERT_TRUE(test::TmuxSession::waitForExitCode(dir.path(), "0")) << tmux.screen();
  const std::string log = test::readFile(dir.path() + "/ss.dat");
  ASSERT_EQ(log.size(), 3u * 49u);
  EXPECT_EQ(log.substr(38, 8), "11-05-94");
  EXPECT_EQ(log.substr(98 + 30, 2), "21");  // the third contact's time on, in the 21st hour
  EXPECT_EQ(test::readFile(dir.path() + "/airtime.dat").size(), 2u);
}

}  // namespace
}  // namespace sslog
