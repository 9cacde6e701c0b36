// The real terminal backend's pump in a pseudo-terminal, with a socket watched: messages
// served between keys typed at the terminal, a key that comes together with a message stored
// before the message is served, and a timer run while the program waits for a key.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/machine.h"
#include "platform/terminal/terminal_backend.h"

namespace sslog {
namespace {

void sendAll(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    const ssize_t n = ::write(fd, s.data() + done, s.size() - done);
    if (n <= 0 && errno != EINTR) return;
    if (n > 0) done += static_cast<size_t>(n);
  }
}

// The program in the pseudo-terminal: each message on the socket answered "s:<msg>:<keys
// waiting in the buffer then>", each key "k:<char>", a timer's run "t"; after 'w' it stops
// until the test sends a byte on `go`, so that the next key and message wait together.
[[noreturn]] void runProgram(int sock, int go) {
  ::setenv("TERM", "xterm-256color", 1);
  Machine m;
  TerminalBackend backend;
  m.backend = &backend;
  std::string error;
  if (!backend.open(m, error)) ::_exit(3);
  watch(m, sock, kFdReadable, [&](unsigned) {
    char buf[64];
    const ssize_t n = ::read(sock, buf, sizeof buf);
    if (n <= 0) ::_exit(4);  // the test went away
    sendAll(sock, "s:" + std::string(buf, static_cast<size_t>(n)) + ":" +
                      std::to_string(m.keyboard.count) + "\n");
  });
  timerAfter(m, 30, [&] { sendAll(sock, "t\n"); });
  for (;;) {
    const char c = static_cast<char>(keyChar(readKey(m).word));
    sendAll(sock, std::string("k:") + c + "\n");
    char byte = 0;
    if (c == 'w' && ::read(go, &byte, 1) != 1) ::_exit(5);
    if (c == 'q') ::_exit(0);
  }
}

class PumpInPty {
 public:
  PumpInPty() {
    int sv[2] = {-1, -1}, gp[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, sv) != 0 || ::pipe(gp) != 0) return;
    struct winsize ws {};
    ws.ws_row = 25;
    ws.ws_col = 80;
    std::fflush(nullptr);  // nothing of ours written twice by the child
    pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      ::close(sv[1]);
      ::close(gp[1]);
      runProgram(sv[0], gp[0]);
    }
    if (pid_ < 0) error_ = std::strerror(errno);
    ::close(sv[0]);
    ::close(gp[0]);
    sock_ = sv[1];
    go_ = gp[1];
  }
  ~PumpInPty() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    for (const int fd : {master_, sock_, go_}) {
      if (fd >= 0) ::close(fd);
    }
  }
  PumpInPty(const PumpInPty&) = delete;
  PumpInPty& operator=(const PumpInPty&) = delete;

  bool started() const { return pid_ > 0; }
  const std::string& error() const { return error_; }
  void send(const std::string& s) { sendAll(sock_, s); }
  void type(const std::string& keys) { sendAll(master_, keys); }
  void go() { sendAll(go_, "g"); }

  // What the program has answered, read until `text` is in it or 5 s are up.
  bool waitAnswer(const std::string& text) {
    return pumpUntil([&] { return answers_.find(text) != std::string::npos; });
  }
  const std::string& answers() const { return answers_; }

  // Until the terminal holds `count` bytes typed that the program has not read yet.
  bool waitTypedUnread(int count) {
    const char* name = ::ptsname(master_);
    const int slave = name != nullptr ? ::open(name, O_RDWR | O_NOCTTY) : -1;
    if (slave < 0) return false;
    const bool there = pumpUntil([&] {
      int n = 0;
      return ::ioctl(slave, FIONREAD, &n) == 0 && n >= count;
    });
    ::close(slave);
    return there;
  }

  // The program's exit status once it has ended, -1 if it did not within 5 s.
  int waitExit() {
    int status = 0;
    if (!pumpUntil([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; })) return -1;
    ended_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  // Reads the socket and drains the terminal's output (the program's frames) until `done`.
  template <class Done>
  bool pumpUntil(Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() >= end) return false;
      struct pollfd fds[2] = {{sock_, POLLIN, 0}, {master_, POLLIN, 0}};
      if (::poll(fds, 2, 20) <= 0) continue;
      char buf[4096];
      if (fds[0].revents & POLLIN) {
        const ssize_t n = ::read(sock_, buf, sizeof buf);
        if (n > 0) answers_.append(buf, static_cast<size_t>(n));
      }
      if (fds[1].revents & POLLIN) (void)!::read(master_, buf, sizeof buf);
    }
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1, sock_ = -1, go_ = -1;
  bool ended_ = false;
  std::string error_;
  std::string answers_;
};

TEST(PumpInPty, ASocketIsServedBetweenKeysTypedAtTheTerminal) {
  PumpInPty run;
  if (!run.started()) GTEST_SKIP() << "no pseudo-terminal: " << run.error();
  // The timer runs while the program waits for its first key.
  ASSERT_TRUE(run.waitAnswer("t\n")) << run.answers();
  for (const char c : std::string("abc")) {
    const std::string msg = std::string("m") + c;
    run.send(msg);
    ASSERT_TRUE(run.waitAnswer("s:" + msg + ":0\n")) << run.answers();
    run.type(std::string(1, c));
    ASSERT_TRUE(run.waitAnswer(std::string("k:") + c + "\n")) << run.answers();
  }
  // A key and a message that wait together: the key is read first, and stored before the
  // message is served, in the same wait.
  run.type("w");
  ASSERT_TRUE(run.waitAnswer("k:w\n")) << run.answers();
  run.send("both");
  run.type("x");
  ASSERT_TRUE(run.waitTypedUnread(1));
  run.go();
  ASSERT_TRUE(run.waitAnswer("k:x\n")) << run.answers();
  run.type("q");
  // Its answer may still be in the socket when the program has ended.
  ASSERT_TRUE(run.waitAnswer("k:q\n")) << run.answers();
  EXPECT_EQ(run.waitExit(), 0) << run.answers();
  EXPECT_EQ(run.answers(), "t\ns:ma:0\nk:a\ns:mb:0\nk:b\ns:mc:0\nk:c\nk:w\ns:both:1\nk:x\nk:q\n");
}

}  // namespace
}  // namespace sslog
