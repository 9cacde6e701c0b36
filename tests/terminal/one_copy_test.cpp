// One copy of the logger per folder, and only regular files under the program's names:
// both settled before the screen is taken, so a refused start leaves the terminal and the
// folder as they were.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>

#include "temp_dir.h"
#include "tmux_session.h"

namespace sslog {
namespace {

// The binary in a pseudo-terminal of 80 x 25 of its own, in the current folder.
class PtyRun {
 public:
  PtyRun() {
    struct winsize ws {};
    ws.ws_row = 25;
    ws.ws_col = 80;
    pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      ::setenv("TERM", "xterm-256color", 1);
      ::execl(SSLOG_BINARY, SSLOG_BINARY, static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~PtyRun() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
  }
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  int pid() const { return pid_; }
  // Reads what it writes until `text` has come, or the time is up.
  bool waitOutput(const std::string& text, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      if (output_.find(text) != std::string::npos) return true;
      read(20);
    }
    return output_.find(text) != std::string::npos;
  }
  // Its exit status once it has ended, -1 when it still runs after the time.
  int waitExit(int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        read(0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      read(20);
    }
    return -1;
  }
  const std::string& output() const { return output_; }

 private:
  void read(int timeoutMs) {
    struct pollfd fd = {master_, POLLIN, 0};
    if (::poll(&fd, 1, timeoutMs) <= 0) return;
    char buf[4096];
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n > 0) output_.append(buf, static_cast<size_t>(n));
  }
  int pid_ = -1;
  int master_ = -1;
  bool exited_ = false;
  std::string output_;
};

// Two copies in one folder used to number new contacts from the same count and write over
// each other's records; the one that ended last rewrote the file from its memory.
TEST(OneCopy, ASecondStartInTheFolderIsRefusedNamingTheFirstAndChangesNothing) {
  test::TempDir dir;
  ASSERT_EQ(test::shellOutput("printf '%049d' 0 > ss.dat && echo ok"), "ok\n");
  PtyRun first;
  // The band question: the first copy holds the folder and has made its files (airtime.dat
  // comes after the screen is taken).
  ASSERT_TRUE(first.waitOutput("Enter Current Band", 5000)) << first.output();
  struct stat before {};
  ASSERT_EQ(::stat("ss.dat", &before), 0);
  const std::string listing = test::shellOutput("ls -a");
  PtyRun second;
  EXPECT_EQ(second.waitExit(5000), 1) << second.output();
  EXPECT_EQ(second.output(), "sslog: this folder is in use by another sslog (process " +
                                 std::to_string(first.pid()) + ")\r\n");
  struct stat after {};
  ASSERT_EQ(::stat("ss.dat", &after), 0);
  EXPECT_EQ(after.st_size, before.st_size);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(test::shellOutput("ls -a"), listing);
}

// One ss.dat reached from two folders, through a link to it or a hard link: both copies
// used to run, and three of six acknowledged contacts were lost.
TEST(OneCopy, TheSameLogReachedFromAnotherFolderIsRefused) {
  for (const char* how : {"ln", "ln -s"}) {
    SCOPED_TRACE(how);
    test::TempDir dir;
    ASSERT_EQ(test::shellOutput(std::string("mkdir first second && printf '%049d' 0 > "
                                            "first/ss.dat && ") +
                                how + " " + dir.path() + "/first/ss.dat second/ss.dat && echo ok"),
              "ok\n");
    std::filesystem::current_path("first");
    PtyRun first;
    ASSERT_TRUE(first.waitOutput("Enter Current Band", 5000)) << first.output();
    std::filesystem::current_path("../second");
    PtyRun second;
    EXPECT_EQ(second.waitExit(5000), 1) << second.output();
    EXPECT_EQ(second.output(), "sslog: ss.dat is in use by another sslog (process " +
                                   std::to_string(first.pid()) + ")\r\n");
    std::filesystem::current_path("..");
  }
}

TEST(OneCopy, TheLockGoesWithTheProcessHoweverItEnds) {
  test::TempDir dir;
  {
    PtyRun first;
    ASSERT_TRUE(first.waitOutput("\x1b[?1049h", 5000)) << first.output();
  }  // killed with SIGKILL: no clean-up of its own
  int status = -1;
  const std::string out =
      test::shellOutput(std::string(SSLOG_BINARY) + " </dev/null 2>&1", &status);
  EXPECT_EQ(status, 2) << out;  // past the lock, stopped only for want of a terminal
  EXPECT_NE(out.find("needs a terminal"), std::string::npos) << out;
}

struct KindCase {
  const char* name;
  const char* make;  // shell command that puts something else under a program's name
  const char* said;
};

// ss.dat as a FIFO used to hold the start for ever, opening it, on a blank screen.
const KindCase kKinds[] = {
    {"fifoLog", "mkfifo ss.dat", "sslog: cannot read ss.dat: not a regular file\n"},
    {"deviceLog", "ln -s /dev/zero ss.dat", "sslog: cannot read ss.dat: not a regular file\n"},
    {"fifoAirTime", "mkfifo airtime.dat", "sslog: cannot use airtime.dat: not a regular file\n"},
    {"folderSheet", "mkdir sweeps.txt", "sslog: cannot use sweeps.txt: Is a directory\n"},
};

TEST(ProgramFiles, AnythingButARegularFileIsRefusedAtTheStartWithoutWaiting) {
  for (const KindCase& k : kKinds) {
    SCOPED_TRACE(k.name);
    test::TempDir dir;
    ASSERT_EQ(test::shellOutput(std::string(k.make) + " && echo ok"), "ok\n");
    int status = -1;
    // The bound only keeps a hang from holding the test: the refusal takes no time.
    const std::string out =
        test::shellOutput("timeout 10 " + std::string(SSLOG_BINARY) + " </dev/null 2>err", &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(test::readFile("err"), k.said);
  }
}

}  // namespace
}  // namespace sslog
