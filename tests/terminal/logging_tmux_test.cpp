// The real binary in tmux at 80 x 25: the band asked for, a contact logged with F1, the
// orderly end, and the contact back in the entry row after a new start.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "temp_dir.h"
#include "tmux_session.h"

namespace sslog {
namespace {

TEST(LoggingInTmux, AContactReachesSsDatAndComesBackWithF4) {
  if (!test::haveTmux()) GTEST_SKIP() << "tmux is not installed: the logging test cannot run";
  test::TempDir dir;
  const std::string run =
      "sh -c '" + std::string(SSLOG_BINARY) + "; echo $? > code; exec sleep 60'";
  {
    test::TmuxSession tmux(dir.path(), run);
    ASSERT_TRUE(tmux.startContest()) << tmux.screen();
    tmux.send("-l 20");
    tmux.send("Enter");
    tmux.typeFields({"w1aw", "12", "a", "72", "ct"});
    tmux.send("F1");
    // The next form stands ready for contact 2.
    ASSERT_TRUE(tmux.waitFor("║20  ║        ║           ║2    ║")) << tmux.screen();
    ASSERT_TRUE(tmux.quit()) << tmux.screen();
    ASSERT_TRUE(test::TmuxSession::waitForExitCode(dir.path(), "0")) << tmux.screen();
  }
  const std::string log = test::readFile(dir.path() + "/ss.dat");
  ASSERT_EQ(log.size(), 49u);
  EXPECT_EQ(log.substr(0, 30), "20  W1AW      12   A72CT  1   ");

  test::TmuxSession tmux(dir.path(), run);
  ASSERT_TRUE(tmux.startContest()) << tmux.screen();
  tmux.send("-l 20");
  tmux.send("Enter");
  tmux.send("F4");
  EXPECT_TRUE(tmux.waitFor("W1AW")) << tmux.screen();
  tmux.send("Escape");  // drops the correction
  ASSERT_TRUE(tmux.waitFor("Logging QSO")) << tmux.screen();
  ASSERT_TRUE(tmux.quit()) << tmux.screen();
  EXPECT_TRUE(test::TmuxSession::waitForExitCode(dir.path(), "0")) << tmux.screen();
}

// A contact half typed outlasts F3 and its ESC; F1 with the check still empty says so and
// waits in the check; typed in, F1 logs it as typed.
TEST(LoggingInTmux, AHalfTypedContactOutlastsF3AndF1NamesTheEmptyCheck) {
  if (!test::haveTmux()) GTEST_SKIP() << "tmux is not installed: the logging test cannot run";
  test::TempDir dir;
  const std::string run =
      "sh -c '" + std::string(SSLOG_BINARY) + "; echo $? > code; exec sleep 60'";
  test::TmuxSession tmux(dir.path(), run);
  ASSERT_TRUE(tmux.startContest()) << tmux.screen();
  tmux.send("-l 20");
  tmux.send("Enter");
  tmux.typeFields({"w1aw", "12", "b"});
  tmux.send("F3");
  ASSERT_TRUE(tmux.waitFor("Press Any Key")) << tmux.screen();
  tmux.send("Escape");
  ASSERT_TRUE(tmux.waitFor("║20  ║        ║           ║1    ║12   ║  B  ║W1AW      ║      ║"))
      << tmux.screen();
  ASSERT_TRUE(tmux.waitFor("Logging QSO")) << tmux.screen();
  const auto cursorAt = [&tmux](const char* at) {
    return test::waitUntil([&] { return tmux.format("#{cursor_x},#{cursor_y}") == at; }, 5000);
  };
  EXPECT_TRUE(cursorAt("41,18")) << tmux.format("#{cursor_x},#{cursor_y}");  // where it was
  tmux.send("F1");
  ASSERT_TRUE(tmux.waitFor("Incomplete QSO - Check is empty")) << tmux.screen();
  EXPECT_TRUE(cursorAt("58,18")) << tmux.format("#{cursor_x},#{cursor_y}");  // in the check
  tmux.send("-l 72");
  tmux.send("Enter");
  tmux.send("-l ct");
  tmux.send("F1");
  ASSERT_TRUE(tmux.waitFor("║20  ║        ║           ║2    ║")) << tmux.screen();
  ASSERT_TRUE(tmux.quit()) << tmux.screen();
  ASSERT_TRUE(test::TmuxSession::waitForExitCode(dir.path(), "0")) << tmux.screen();
  const std::string log = test::readFile(dir.path() + "/ss.dat");
  ASSERT_EQ(log.size(), 49u);
  EXPECT_EQ(log.substr(0, 25), "20  W1AW      12   B72CT ");
}

// An F1 a power loss cut leaves NUL bytes where its record never reached the disk. The
// next start moves them aside, says so and where they are, and the log goes on with the
// contacts before it.
TEST(LoggingInTmux, TheRemainsOfAnAppendAPowerLossCutAreMovedAsideAndSaid) {
  if (!test::haveTmux()) GTEST_SKIP() << "tmux is not installed: the logging test cannot run";
  test::TempDir dir;
  const std::string first = "20  W1AW      12   A72CT  1   2100    11-07-26  1";
  const std::string second = "20  K1ABC     5    B99EMA 2   2100210111-07-26  2";
  const std::string cut(49, '\0');
  {
    std::ofstream out(dir.path() + "/ss.dat", std::ios::binary);
    out << first << second << cut;
  }
  const std::string run =
      "sh -c '" + std::string(SSLOG_BINARY) + "; echo $? > code; exec sleep 60'";
  test::TmuxSession tmux(dir.path(), run);
  ASSERT_TRUE(tmux.waitFor("ss.dat ended in 49 bytes of a contact a power loss cut before it was"))
      << tmux.screen();
  EXPECT_TRUE(tmux.waitFor("They are kept in ss.cut: log that contact again.")) << tmux.screen();
  ASSERT_TRUE(tmux.waitFor("Enter Current Band")) << tmux.screen();
  EXPECT_EQ(test::readFile(dir.path() + "/ss.dat"), first + second);
  EXPECT_EQ(test::readFile(dir.path() + "/ss.cut"), cut);
  tmux.send("-l 20");
  tmux.send("Enter");
  ASSERT_TRUE(tmux.waitFor("║20  ║        ║           ║3    ║")) << tmux.screen();
  ASSERT_TRUE(tmux.quit()) << tmux.screen();
  EXPECT_TRUE(test::TmuxSession::waitForExitCode(dir.path(), "0")) << tmux.screen();
}

}  // namespace
}  // namespace sslog
