// The terminal is given back as it was on every end: ESC in the program, every signal whose
// default would end the process (those that are not crashes save the log first), a crash,
// and a file-size limit that F1 runs into.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "tmux_session.h"

namespace sslog {
namespace {

// A shell in the pane notes the terminal settings, runs the logger, notes its exit code
// and the settings again; the shell stays so that the pane can be inspected.
// `run` is what the pane's shell runs for the logger; {} stands for its path.
std::string wrapper(const std::string& run = "{}") {
  std::string command = run;
  command.replace(command.find("{}"), 2, SSLOG_BINARY);
  return "sh -c 'stty -g > before; echo $$ > shell.pid; " + command +
         "; echo $? > code; stty -g > after; echo finished; exec sleep 60'";
}

// The logger's process id: the pane shell's only child.
std::string loggerPid(const std::string& dir) {
  const std::string shell = test::readFile(dir + "/shell.pid");
  std::string pid = test::shellOutput("pgrep -P " + shell.substr(0, shell.find('\n')) + " sslog");
  while (!pid.empty() && pid.back() == '\n') pid.pop_back();
  return pid;
}

// After the logger ended: the shell's settings as they were, the normal screen, the cursor,
// and mouse reporting and bracketed paste off.
void expectTerminalGivenBack(const test::TmuxSession& tmux, const std::string& dir) {
  const std::string before = test::readFile(dir + "/before");
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(test::readFile(dir + "/after"), before);
  EXPECT_EQ(tmux.format("#{alternate_on}"), "0");
  EXPECT_EQ(tmux.format("#{cursor_flag}"), "1");
  EXPECT_EQ(tmux.format("#{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag}"), "000");
}

// The folder as the logger's getcwd() names it.
std::string canonical(const std::string& path) { return std::filesystem::canonical(path).string(); }

// Signals the logger the pane's shell started; false when it cannot be found.
bool signalLogger(const std::string& dir, int signal) {
  const std::string pid = loggerPid(dir);
  return !pid.empty() && ::kill(std::stoi(pid), signal) == 0;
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
    ASSERT_TRUE(signalLogger(dir.path(), c.signal));
  }
  ASSERT_TRUE(tmux.waitFor("finished")) << tmux.screen();
  EXPECT_EQ(test::readFile(dir.path() + "/code"), std::string(c.exitCode) + "\n");
  expectTerminalGivenBack(tmux, dir.path());
  // An end that saved the log leaves one line on the normal screen: where it is, and how
  // to make the sponsor's file of it.
  const std::string note = "The log is " + canonical(dir.path()) +
                           "/ss.dat; to send it in, run in that folder: sslog export cabrillo "
                           "-o CALL.log";
  const bool saved = c.signal != SIGSEGV && c.signal != SIGABRT;
  EXPECT_EQ(tmux.joinedScreen().find(note) != std::string::npos, saved) << tmux.joinedScreen();
}

INSTANTIATE_TEST_SUITE_P(
    Ends, Restore,
    ::testing::Values(EndCase{"Escape", 0, "0"}, EndCase{"Sigterm", SIGTERM, "143"},
                      EndCase{"Sighup", SIGHUP, "129"},
                      // A crash restores with write() alone and dies
                      // of its own signal.
                      EndCase{"Sigsegv", SIGSEGV, "139"}, EndCase{"Sigabrt", SIGABRT, "134"}),
    [](const ::testing::TestParamInfo<EndCase>& param) { return std::string(param.param.name); });

// A log of one contact with no off time yet: the start goes straight to the band prompt.
const std::string kOneContact = "20  W1AW      12   A72CT  1   2100    11-05-94  1";
constexpr size_t kOffTimeAt = 34;

void writeFile(const std::string& path, const std::string& data) {
  FILE* f = std::fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
}

struct SignalCase {
  const char* name;
  int signal;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

std::string signalCaseName(const ::testing::TestParamInfo<SignalCase>& param) {
  return param.param.name;
}

// The key check starts at once, so every signal can be tried on it in a moment.
class EndingSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(EndingSignal, GivesTheTerminalBackAndEndsWithTheSignalsCode) {
  if (!test::haveTmux()) GTEST_SKIP() << "tmux is not installed: the signal test cannot run";
  const SignalCase& c = GetParam();
  test::TempDir dir;
  test::TmuxSession tmux(dir.path(), wrapper("{} --keys"));
  ASSERT_TRUE(tmux.waitFor("input protocol:")) << tmux.screen();
  ASSERT_EQ(tmux.format("#{alternate_on}"), "1");
  ASSERT_TRUE(signalLogger(dir.path(), c.signal));
  ASSERT_TRUE(tmux.waitFor("finished")) << tmux.screen();
  EXPECT_EQ(test::readFile(dir.path() + "/code"), std::to_string(128 + c.signal) + "\n");
  expectTerminalGivenBack(tmux, dir.path());
}

INSTANTIATE_TEST_SUITE_P(
    Signals, EndingSignal,
    ::testing::Values(
        // Asked to end, by a timer or by another program: the log is saved, then the end.
        SignalCase{"Sigusr1", SIGUSR1}, SignalCase{"Sigusr2", SIGUSR2},
        SignalCase{"Sigalrm", SIGALRM}, SignalCase{"Sigvtalrm", SIGVTALRM},
        SignalCase{"Sigprof", SIGPROF}, SignalCase{"Sigio", SIGIO}, SignalCase{"Sigxcpu", SIGXCPU},
        SignalCase{"Sigpwr", SIGPWR}, SignalCase{"Sigstkflt", SIGSTKFLT},
        SignalCase{"Sigint", SIGINT}, SignalCase{"Sigquit", SIGQUIT},
        SignalCase{"Sigrtmin", SIGRTMIN}, SignalCase{"Sigrtmax", SIGRTMAX},
        // Crashes: the restore alone, then death by the same signal.
        SignalCase{"Sigbus", SIGBUS}, SignalCase{"Sigfpe", SIGFPE}, SignalCase{"Sigill", SIGILL},
        SignalCase{"Sigsys", SIGSYS}, SignalCase{"Sigtrap", SIGTRAP}),
    signalCaseName);

// A signal that is not a crash keeps the log as the orderly end does: the last contact's
// off time and the air time are written.
class SavingSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SavingSignal, SavesTheLogAndGivesTheTerminalBack) {
  if (!test::haveTmux()) GTEST_SKIP() << "tmux is not installed: the signal test cannot run";
  const SignalCase& c = GetParam();
  test::TempDir dir;
  writeFile(dir.path() + "/ss.dat", kOneContact);
  test::TmuxSession tmux(dir.path(), wrapper());
  ASSERT_TRUE(tmux.waitFor("Enter Current Band")) << tmux.screen();
  ASSERT_TRUE(signalLogger(dir.path(), c.signal));
  ASSERT_TRUE(tmux.waitFor("finished")) << tmux.screen();
  EXPECT_EQ(test::readFile(dir.path() + "/code"), std::to_string(128 + c.signal) + "\n");
  expectTerminalGivenBack(tmux, dir.path());
  const std::string log = test::readFile(dir.path() + "/ss.dat");
  ASSERT_EQ(log.size(), kOneContact.size());
  EXPECT_EQ(log.substr(0, kOffTimeAt), kOneContact.substr(0, kOffTimeAt));
  const std::string offTime = log.substr(kOffTimeAt, 4);
  EXPECT_EQ(offTime.find_first_not_of("0123456789"), std::string::npos) << offTime;
  EXPECT_EQ(test::readFile(dir.path() + "/airtime.dat").size(), 2u);
}

// SIGINT too: raw mode makes Ctrl+C a key, but another program's kill -INT is an end.
INSTANTIATE_TEST_SUITE_P(Signals, SavingSignal,
                         ::testing::Values(SignalCase{"Sigusr1", SIGUSR1},
                                           SignalCase{"Sigalrm", SIGALRM},
                                           SignalCase{"Sigint", SIGINT},
                                           SignalCase{"Sigterm", SIGTERM},
                                           SignalCase{"Sighup", SIGHUP}),
                         signalCaseName);

// ss.dat cannot be written (here it has become a folder): a contact logged then is only in
// memory, and an end by a signal used to take it along. Now the whole log goes to a rescue
// file in the home folder without a question, and the line left on the screen names it.
TEST(SignalWhileTheLogCannotBeWritten, WritesTheRescueFileUnaskedAndSaysWhere) {
  if (!test::haveTmux()) GTEST_SKIP() << "tmux is not installed: the rescue test cannot run";
  test::TempDir dir;
  const std::string home = canonical(dir.path()) + "/home";
  std::filesystem::create_directory(home);
  writeFile(dir.path() + "/ss.dat", kOneContact);
  test::TmuxSession tmux(dir.path(), wrapper("HOME=" + home + " {}"));
  ASSERT_TRUE(tmux.waitFor("Enter Current Band")) << tmux.screen();
  std::filesystem::remove(dir.path() + "/ss.dat");
  std::filesystem::create_directory(dir.path() + "/ss.dat");
  tmux.send("-l 20");
  tmux.send("Enter");
  tmux.typeFields({"k1abc", "5", "b", "99", "ema"});
  tmux.send("F1");
  ASSERT_TRUE(tmux.waitFor("Error writing record 2 to ss.dat: Is a directory")) << tmux.screen();
  ASSERT_TRUE(tmux.waitFor("Logging QSO", 8000)) << tmux.screen();
  ASSERT_TRUE(signalLogger(dir.path(), SIGTERM));
  ASSERT_TRUE(tmux.waitFor("finished")) << tmux.screen();
  EXPECT_EQ(test::readFile(dir.path() + "/code"), "143\n");
  expectTerminalGivenBack(tmux, dir.path());
  std::vector<std::string> rescues;
  for (const auto& entry : std::filesystem::directory_iterator(home)) {
    rescues.push_back(entry.path().string());
  }
  ASSERT_EQ(rescues.size(), 1u);
  const std::string rescued = test::readFile(rescues[0]);
  ASSERT_EQ(rescued.size(), 2 * kOneContact.size());
  EXPECT_EQ(rescued.substr(0, kOffTimeAt), kOneContact.substr(0, kOffTimeAt));
  EXPECT_EQ(rescued.substr(kOneContact.size() + 4, 5), "K1ABC");
  EXPECT_EQ(test::readFile(dir.path() + "/airtime.dat").size(), 2u);
  EXPECT_NE(tmux.joinedScreen().find("the whole log is in " + rescues[0] +
                                     ": copy it to ss.dat before the next start."),
            std::string::npos)
      << tmux.joinedScreen();
}

// Past the file-size limit a write is refused like one to a full disk (no SIGXFSZ death):
// F1 says so, and the logger goes on until it is told to end.
TEST(FileSizeLimit, F1ShowsTheWriteErrorAndTheLoggerGoesOn) {
  if (!test::haveTmux()) GTEST_SKIP() << "tmux is not installed: the limit test cannot run";
  test::TempDir dir;
  writeFile(dir.path() + "/ss.dat", kOneContact);
  // The limit in the logger's own shell, so that the wrapper can still write its notes.
  test::TmuxSession tmux(dir.path(), wrapper("(ulimit -f 0; exec {})"));
  ASSERT_TRUE(tmux.waitFor("Enter Current Band")) << tmux.screen();
  tmux.send("-l 20");
  tmux.send("Enter");
  tmux.typeFields({"k1abc", "5", "b", "99", "ema"});
  tmux.send("F1");
  ASSERT_TRUE(tmux.waitFor("Error writing record 2 to ss.dat: File too large")) << tmux.screen();
  EXPECT_TRUE(test::readFile(dir.path() + "/code").empty());
  EXPECT_EQ(test::readFile(dir.path() + "/ss.dat"), kOneContact);
  // Still taking keys: the break question comes up.
  ASSERT_TRUE(tmux.waitFor("Logging QSO", 8000)) << tmux.screen();
  tmux.send("Escape");
  ASSERT_TRUE(tmux.waitFor("Take a break")) << tmux.screen();
  ASSERT_TRUE(signalLogger(dir.path(), SIGTERM));
  ASSERT_TRUE(tmux.waitFor("finished")) << tmux.screen();
  EXPECT_EQ(test::readFile(dir.path() + "/code"), "143\n");
  expectTerminalGivenBack(tmux, dir.path());
}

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
