// A window smaller than 80 x 25 gets a clear notice instead of the screen, and keys typed
// meanwhile wait; once the window is large enough again the screen comes back with them.
#include <gtest/gtest.h>

#include <string>

#include "temp_dir.h"
#include "tmux_session.h"

namespace sslog {
namespace {

TEST(ResizeInTmux, TooSmallShowsANoticeAndHoldsKeysUntilLargeEnough) {
  if (!test::haveTmux()) GTEST_SKIP() << "tmux is not installed: the resize test cannot run";
  test::TempDir dir;
  test::TmuxSession tmux(
      dir.path(), "sh -c '" + std::string(SSLOG_BINARY) + "; echo $? > code; exec sleep 60'");
  ASSERT_TRUE(tmux.startContest()) << tmux.screen();
  test::shellOutput(tmux.tmux() + " resize-window -t t -x 60 -y 20");
  ASSERT_TRUE(tmux.waitFor("The logger needs 80 x 25")) << tmux.screen();
  EXPECT_EQ(tmux.screen().find("Enter Current Band"), std::string::npos);
  tmux.send("-l w1aw");
  test::shellOutput(tmux.tmux() + " resize-window -t t -x 80 -y 25");
  ASSERT_TRUE(tmux.waitFor("Enter Current Band")) << tmux.screen();
  // The call typed meanwhile stands in the call field of the entry row.
  EXPECT_TRUE(tmux.waitFor("w1aw")) << tmux.screen();
  ASSERT_TRUE(tmux.quit()) << tmux.screen();
  EXPECT_TRUE(test::TmuxSession::waitForExitCode(dir.path(), "0")) << tmux.screen();
}

}  // namespace
}  // namespace sslog
