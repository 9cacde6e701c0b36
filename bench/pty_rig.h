#pragma once
// A program on a real 80 x 25 pseudo-terminal, its output played into libvterm as a
// terminal would show it (libvterm also answers the program's queries, as a terminal
// does). Each read is stamped with the time it came in, so that a figure is the time to the
// read that made the screen right, not the time spent looking at the screen.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>

#include "platform/cp437.h"

namespace sslog::bench {

using PtyClock = std::chrono::steady_clock;

class PtyProgram {
 public:
  // Runs `binary` in `dir` on a fresh pty; with `binary` null the child echoes what it
  // reads in raw mode, the round trip of the pty itself.
  PtyProgram(const std::string& dir, const char* binary) {
    vt_ = vterm_new(25, 80);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
    vterm_output_set_callback(vt_, &PtyProgram::onAnswer, this);
    struct winsize ws {};
    ws.ws_row = 25;
    ws.ws_col = 80;
    // The echo's pty is raw from the start: with the line discipline's own echo on until the
    // child had switched it off, a byte sent early came back twice, and from then on every
    // round trip read the reply to the one before it, stale and at once.
    struct termios raw {};
    ::cfmakeraw(&raw);
    ::cfsetspeed(&raw, B38400);
    pid_ = ::forkpty(&master_, nullptr, binary == nullptr ? &raw : nullptr, &ws);
    if (pid_ == 0) {
      if (::chdir(dir.c_str()) != 0) ::_exit(126);
      if (binary == nullptr) echoForever();
      ::setenv("TERM", "xterm-256color", 1);
      ::unsetenv("NO_COLOR");
      ::unsetenv("COLORTERM");
      ::execl(binary, binary, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    if (master_ >= 0) ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~PtyProgram() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
    vterm_free(vt_);
  }
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  // Reads whatever output is waiting, without waiting for more; the bytes read.
  size_t drain() {
    const size_t before = bytesRead_;
    while (readOnce(0)) {
    }
    return bytesRead_ - before;
  }

  bool started() const { return pid_ > 0 && master_ >= 0; }
  PtyClock::time_point startedAt() const { return start_; }
  pid_t pid() const { return pid_; }
  size_t bytesRead() const { return bytesRead_; }

  // Sends the bytes, reading the program's output meanwhile so that neither side blocks
  // (a paste larger than the pty's buffer waits for the program to read it). The time just
  // before the write that put the last byte in: the program may be woken and answer before
  // that write returns, and a stamp taken after it would make the answer look instant.
  PtyClock::time_point send(const std::string& bytes) {
    size_t done = 0;
    PtyClock::time_point last = PtyClock::now();
    while (done < bytes.size()) {
      last = PtyClock::now();
      const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
      if (n > 0) done += static_cast<size_t>(n);
      if (n < 0 && errno != EAGAIN && errno != EINTR) break;
      if (done < bytes.size()) readOnce(5, POLLOUT);
    }
    return last;
  }

  // Reads output until `pred` holds; the time of the read that made it hold, or nothing
  // when `timeoutMs` passed first.
  template <class Pred>
  std::optional<PtyClock::time_point> until(Pred pred, int timeoutMs = 10000) {
    if (pred()) return PtyClock::now();
    const auto end = PtyClock::now() + std::chrono::milliseconds(timeoutMs);
    while (PtyClock::now() < end) {
      if (readOnce(20) && pred()) return lastRead_;
    }
    return std::nullopt;
  }

  // Reads until no cell outside the status line (row 5) has changed for `quietMs`; the time of
  // the last read that changed one. For a screen whose text the caller does not know.
  std::optional<PtyClock::time_point> settle(PtyClock::time_point since, int quietMs = 250,
                                             int timeoutMs = 10000) {
    std::string before = unclocked();
    std::optional<PtyClock::time_point> last;
    const auto end = PtyClock::now() + std::chrono::milliseconds(timeoutMs);
    auto quietFrom = PtyClock::now();
    while (PtyClock::now() < end) {
      if (PtyClock::now() - quietFrom > std::chrono::milliseconds(quietMs)) return last;
      if (!readOnce(10)) continue;
      std::string now = unclocked();
      if (now != before) {
        before = std::move(now);
        last = lastRead_ > since ? lastRead_ : since;
        quietFrom = PtyClock::now();
      }
    }
    return std::nullopt;
  }

  // Reads output until the program has ended; the time it ended, or nothing when
  // `timeoutMs` passed first. A pidfd wakes the wait the moment the program is gone, so that
  // the figure is not rounded up to a polling step.
  std::optional<PtyClock::time_point> exited(int timeoutMs = 10000) {
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    const auto end = PtyClock::now() + std::chrono::milliseconds(timeoutMs);
    std::optional<PtyClock::time_point> at;
    while (!at && PtyClock::now() < end) {
      struct pollfd fds[2] = {{master_, POLLIN, 0}, {pidfd, POLLIN, 0}};
      ::poll(fds, pidfd >= 0 ? 2 : 1, pidfd >= 0 ? 100 : 1);
      const auto now = PtyClock::now();
      if ((fds[0].revents & POLLIN) != 0) readOnce(0);
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        at = now;
        pid_ = -1;
      }
    }
    if (pidfd >= 0) ::close(pidfd);
    return at;
  }

  std::string row(int r) const {  // 1-based, as UTF-8
    std::string out;
    for (int c = 1; c <= 80; ++c) out += cell(r, c);
    return out;
  }
  std::string contents() const {
    std::string all;
    for (int r = 1; r <= 25; ++r) all += row(r) + "\n";
    return all;
  }
  bool shows(const std::string& text) const { return contents().find(text) != std::string::npos; }
  std::string cell(int r, int c) const {
    VTermScreenCell sc{};
    vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &sc);
    const uint32_t cp = sc.chars[0] == 0 ? ' ' : sc.chars[0];
    char utf8[4];
    return std::string(utf8, static_cast<size_t>(appendUtf8(cp, utf8)));
  }
  // 1-based column of the cursor.
  int cursorCol() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.col + 1;
  }
  int cursorRow() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos.row + 1;
  }

 private:
  [[noreturn]] static void echoForever() {
    struct termios t {};
    ::tcgetattr(0, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(0, TCSANOW, &t);
    char buf[4096];
    for (;;) {
      const ssize_t n = ::read(0, buf, sizeof buf);
      if (n <= 0) ::_exit(0);
      if (::write(1, buf, static_cast<size_t>(n)) != n) ::_exit(1);
    }
  }
  static void onAnswer(const char* s, size_t len, void* user) {
    auto* self = static_cast<PtyProgram*>(user);
    // The answers are short; the pty takes them at once.
    if (::write(self->master_, s, len) < 0) return;
  }
  // One poll and read; true when output came in.
  bool readOnce(int timeoutMs, short also = 0) {
    struct pollfd fd = {master_, static_cast<short>(POLLIN | also), 0};
    if (::poll(&fd, 1, timeoutMs) <= 0 || (fd.revents & POLLIN) == 0) return false;
    char buf[16384];
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) return false;
    lastRead_ = PtyClock::now();
    bytesRead_ += static_cast<size_t>(n);
    vterm_input_write(vt_, buf, static_cast<size_t>(n));
    return true;
  }
  // The screen without row 5, the status line, whose clock changes by itself.
  std::string unclocked() const {
    std::string s;
    for (int r = 1; r <= 25; ++r) {
      if (r != 5) s += row(r) + "\n";
    }
    return s;
  }

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  pid_t pid_ = -1;
  PtyClock::time_point start_ = PtyClock::now();
  PtyClock::time_point lastRead_ = PtyClock::now();
  size_t bytesRead_ = 0;
};

}  // namespace sslog::bench
