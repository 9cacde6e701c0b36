// The real binary in tmux under today's rules, set in station.conf: a precedence refused,
// a contact with check 00 and ONN logged, F7's list of today's sections, and the choice
// remembered beside the log.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "temp_dir.h"
#include "tmux_session.h"

namespace sslog {
namespace {

TEST(TodaysRulesInTmux, StationConfSetsThemAndTheContactGoesIn) {
  if (!test::haveTmux()) GTEST_SKIP() << "tmux is not installed: the rules test cannot run";
  test::TempDir dir;
  std::ofstream(dir.path() + "/station.conf") << "call = w1xyz\nrules = current\n";
  const std::string run =
      "sh -c '" + std::string(SSLOG_BINARY) + "; echo $? > code; exec sleep 60'";
  test::TmuxSession tmux(dir.path(), run);
  ASSERT_TRUE(tmux.startContest()) << tmux.screen();
  EXPECT_EQ(test::readFile(dir.path() + "/ss.rules"), "current\n");
  tmux.send("-l 20");
  tmux.send("Enter");
  tmux.typeFields({"ve3aa", "12", "x"});
  tmux.send("Enter");
  ASSERT_TRUE(tmux.waitFor("INVALID Precedence - Q A B U M or S")) << tmux.screen();
  tmux.typeFields({"q", "00", "onn"});
  tmux.send("F1");
  ASSERT_TRUE(tmux.waitFor("║20  ║        ║           ║2    ║")) << tmux.screen();
  tmux.send("F7");
  ASSERT_TRUE(tmux.waitFor("Ontario North  ONN")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("Territories    TER"), std::string::npos) << tmux.screen();
  tmux.send("Escape");
  ASSERT_TRUE(tmux.waitFor("Logging QSO")) << tmux.screen();
  ASSERT_TRUE(tmux.quit()) << tmux.screen();
  ASSERT_TRUE(test::TmuxSession::waitForExitCode(dir.path(), "0")) << tmux.screen();
  const std::string log = test::readFile(dir.path() + "/ss.dat");
  ASSERT_EQ(log.size(), 49u);
  EXPECT_EQ(log.substr(0, 30), "20  VE3AA     12   Q00ONN 1   ");
}

}  // namespace
}  // namespace sslog
