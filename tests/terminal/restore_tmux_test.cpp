// The terminal is given back as it was on every end: ESC in the program, SIGTERM, SIGHUP,
// and a crash.
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <string>

#include "temp_dir.h"
#include "tmux_session.h"

namespace sslog {
namespace {

// A shell in the pane notes the terminal settings, runs the logger, notes its exit code
// and the settings again; the shell stays so that the pane can be inspected.
std::string wrapper() {
  return std::string("sh -c 'stty -g > before; echo $$ > shell.pid; ") + SSLOG_BINARY +
         "; echo $? > code; stty -g > after; echo finished; exec sleep 60'";
}

// The logger's process id: the pane shell's only child.
std::string loggerPid(const std::string& dir) {
  const std::string shell = test::readFile(dir + "/shell.pid");
  std::string pid = test::shellOutput("pgrep -P " + shell.substr(0, shell.find('\n')) + " sslog");
  while (!pid.empty() && pid.back() == '\n') pid.pop_back();
  return pid;
}

struct EndCase {
  const char* name;
  int signal;  // 0: the operator presses ESC
  const char* exitCode;
};

// Test names and messages show the case by its name.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class Restore : public ::testing::TestWithParam<EndCase> {};

TEST_P(Restore, TerminalSettingsAndNormalScreenComeBack) {
  if (!test::haveTmux())
    GTEST_SKIP() << "tmux is not installed: the terminal restore test cannot run";
  const EndCase& c = GetParam();
  test::TempDir dir;
  test::TmuxSession tmux(dir.path(), wrapper());
  ASSERT_TRUE(tmux.startContest()) << tmux.screen();
  EXPECT_EQ(tmux.format("#{alternate_on}"), "1");
  if (c.signal == 0) {
    ASSERT_TRUE(tmux.quit()) << tmux.screen();
  } else {
    const std::string pid = loggerPid(dir.path());
    ASSERT_FALSE(pid.empty());
    ASSERT_EQ(::kill(std::stoi(pid), c.signal), 0);
  }
  ASSERT_TRUE(tmux.waitFor("finished")) << tmux.screen();
  EXPECT_EQ(test::readFile(dir.path() + "/code"), std::string(c.exitCode) + "\n");
  const std::string before = test::readFile(dir.path() + "/before");
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(test::readFile(dir.path() + "/after"), before);
  EXPECT_EQ(tmux.format("#{alternate_on}"), "0");
  EXPECT_EQ(tmux.format("#{cursor_flag}"), "1");
  // Mouse reporting and bracketed paste are off again.
  EXPECT_EQ(tmux.format("#{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag}"), "000");
}

INSTANTIATE_TEST_SUITE_P(
    Ends, Restore,
    ::testing::Values(EndCase{"Escape", 0, "0"}, EndCase{"Sigterm", SIGTERM, "143"},
                      EndCase{"Sighup", SIGHUP, "129"},
                      // A crash restores with write() alone and dies
                      // of its own signal.
                      EndCase{"Sigsegv", SIGSEGV, "139"}, EndCase{"Sigabrt", SIGABRT, "134"}),
    [](const ::testing::TestParamInfo<EndCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sslog

namespace sslog {
namespace {

// Stopped (SIGTSTP) the logger gives the terminal back; continued it takes it again,
// repaints everything and asks for the key protocol anew.
TEST(SuspendInTmux, StopGivesTheTerminalBackAndContinueRepaints) {
  if (!test::haveTmux()) GTEST_SKIP() << "tmux is not installed: the suspend test cannot run";
  test::TempDir dir;
  test::TmuxSession tmux(dir.path(), "bash --norc --noprofile");
  tmux.send(test::shellQuote(std::string(SSLOG_BINARY) + " --keys") + " Enter");
  ASSERT_TRUE(tmux.waitFor("input protocol: legacy, modifyOtherKeys asked")) << tmux.screen();
  const std::string shell = tmux.format("#{pane_pid}");
  std::string pid = test::shellOutput("pgrep -P " + shell + " sslog");
  while (!pid.empty() && pid.back() == '\n') pid.pop_back();
  ASSERT_FALSE(pid.empty());
  ASSERT_EQ(::kill(std::stoi(pid), SIGTSTP), 0);
  ASSERT_TRUE(tmux.waitFor("Stopped")) << tmux.screen();
  EXPECT_EQ(tmux.format("#{alternate_on}"), "0");
  tmux.send("fg Enter");
  ASSERT_TRUE(tmux.waitFor("sslog key check")) << tmux.screen();
  EXPECT_EQ(tmux.format("#{alternate_on}"), "1");
  ASSERT_TRUE(tmux.waitFor("input protocol: legacy, modifyOtherKeys asked")) << tmux.screen();
  tmux.send("S-Enter");
  EXPECT_TRUE(tmux.waitFor("#1    scan  28  char  13  flags 00000010  LShift")) << tmux.screen();
  tmux.send("Escape");
  ASSERT_TRUE(tmux.waitFor("#2    scan   1  char  27")) << tmux.screen();
  tmux.send("Escape");
  EXPECT_TRUE(test::TmuxSession::waitUntil(
      [&] { return test::shellOutput("pgrep -P " + shell + " sslog").empty(); }, 5000));
  EXPECT_EQ(tmux.format("#{alternate_on}"), "0");
}

}  // namespace
}  // namespace sslog
