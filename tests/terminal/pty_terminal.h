#pragma once
// The built binary in a pseudo-terminal of 80 x 25 whose output goes to libvterm, which
// answers the program's questions as a terminal does: the screen it draws, read back cell
// by cell, and the keys typed to it. With `kitty`, the protocol query is answered the way a
// kitty-protocol terminal does. Needs SSLOG_HAVE_VTERM.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/cp437.h"

namespace sslog::test {

class PtyTerminal {
 public:
  PtyTerminal(const std::string& dir, const char* arg, bool kitty) : kitty_(kitty) {
    vt_ = vterm_new(25, 80);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
    vterm_output_set_callback(vt_, &PtyTerminal::onOutput, this);
    struct winsize ws {};
    ws.ws_row = 25;
    ws.ws_col = 80;
    pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      if (::chdir(dir.c_str()) != 0) ::_exit(126);
      ::setenv("TERM", "xterm-256color", 1);
      ::unsetenv("NO_COLOR");
      ::unsetenv("COLORTERM");
      ::execl(SSLOG_BINARY, SSLOG_BINARY, arg, static_cast<char*>(nullptr));  // arg may be null
      ::_exit(127);
    }
  }
  ~PtyTerminal() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
    vterm_free(vt_);
  }
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  bool started() const { return pid_ > 0 && master_ >= 0; }
  // The signal that ended the program (SIGBUS, SIGSEGV ...), once waitExit has seen its end.
  int endSignal() const { return signal_; }
  size_t bytesReceived() const { return received_; }
  void type(const std::string& bytes) { writeAll(bytes); }

  // Reads what the program writes, until the screen shows `text` or the time is up.
  bool waitFor(const std::string& text, int timeoutMs = 5000) {
    return pumpUntil([&] { return contents().find(text) != std::string::npos; }, timeoutMs);
  }

  // Reads what the program writes (and answers it) until `pred` holds or the time is up.
  template <class Pred>
  bool pumpUntil(Pred pred, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      if (pred()) return true;
      pump(20);
    }
    return pred();
  }

  // Waits for the program to end; its exit status, or -1.
  int waitExit(int timeoutMs = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        if (WIFSIGNALED(status)) signal_ = WTERMSIG(status);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      pump(20);
    }
    return -1;
  }

  std::string row(int r) {  // 1-based, as UTF-8
    std::string out;
    for (int c = 0; c < 80; ++c) out += cellText(r, c + 1);
    return out;
  }
  std::string contents() {
    std::string all;
    for (int r = 1; r <= 25; ++r) all += row(r) + "\n";
    return all;
  }
  std::string cellText(int r, int c) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &cell);
    const uint32_t cp = cell.chars[0] == 0 ? ' ' : cell.chars[0];
    char utf8[4];
    return std::string(utf8, static_cast<size_t>(appendUtf8(cp, utf8)));
  }
  // The 16-colour palette indices of a cell's foreground and background.
  std::pair<int, int> colours(int r, int c) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &cell);
    const int fg = VTERM_COLOR_IS_INDEXED(&cell.fg) ? cell.fg.indexed.idx : -1;
    const int bg = VTERM_COLOR_IS_INDEXED(&cell.bg) ? cell.bg.indexed.idx : -1;
    return {fg, bg};
  }

 private:
  static void onOutput(const char* s, size_t len, void* user) {
    static_cast<PtyTerminal*>(user)->writeAll(std::string(s, len));
  }
  void writeAll(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }
  void pump(int timeoutMs) {
    struct pollfd fd = {master_, POLLIN, 0};
    if (::poll(&fd, 1, timeoutMs) <= 0) return;
    char buf[8192];
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) return;
    std::string chunk(buf, static_cast<size_t>(n));
    received_ += chunk.size();
    // A kitty-protocol terminal answers the flags query before the DA1 that follows it.
    if (kitty_ && chunk.find("\x1b[?u") != std::string::npos) writeAll("\x1b[?31u");
    vterm_input_write(vt_, chunk.data(), chunk.size());
  }

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  int signal_ = 0;
  bool kitty_ = false;
  size_t received_ = 0;  // bytes the program wrote
};

}  // namespace sslog::test
