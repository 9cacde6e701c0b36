#include "platform/terminal/tty.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace sslog {
namespace {

constexpr size_t kMaxRestore = 128;

// What a signal handler may touch. A handler cannot be given our state, so this one
// block is process-wide; it is written before the handlers are installed (but for the
// restore, which is swapped whole), and read with async-signal-safe calls alone (write,
// tcsetattr).
struct SignalShared {
  struct termios saved {};
  // The restore bytes in two buffers: a new restore is written into the one not in use and
  // then made current, so a handler never reads one half written.
  char restore[2][kMaxRestore] = {};
  size_t restoreLength[2] = {};
  volatile sig_atomic_t restoreIndex = 0;
  int outFd = 1;
  int inFd = 0;
  int wakeWrite = -1;
  volatile sig_atomic_t pending = 0;
  volatile sig_atomic_t endSignal = 0;  // the signal that asked us to end
  volatile sig_atomic_t restoring = 0;
  alignas(16) char crashStack[64 * 1024] = {};  // where a crash's handler runs
};
SignalShared g_shared;  // NOLINT: the one block the signal handlers can reach

// Screen modes switched on at start; every one of them is switched off in the restore.
constexpr char kEnter[] =
    "\x1b[?1049h"   // alternate screen
    "\x1b[?7l"      // no autowrap
    "\x1b[?25l"     // cursor hidden
    "\x1b[?2004h"   // bracketed paste
    "\x1b[0m\x1b[2J";

// Mouse reports, buttons and drags in SGR form, only while a screen reads the mouse; the
// restore switches them off in any case.
constexpr char kMouseOn[] = "\x1b[?1002h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1002l";

constexpr char kModesOff[] = "\x1b[?2004l\x1b[?1006l\x1b[?1002l\x1b[0m";
constexpr char kScreenBack[] = "\x1b[?7h\x1b[?25h\x1b[?1049l";
// The kitty pop, the modifyOtherKeys reset and a cursor style take 16 bytes at most.
static_assert(sizeof kModesOff + sizeof kScreenBack + 16 <= kMaxRestore);

void writeRaw(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void writeRestore(int fd) {
  const auto i = static_cast<size_t>(g_shared.restoreIndex);
  writeRaw(fd, g_shared.restore[i], g_shared.restoreLength[i]);
}

// The new restore goes into the buffer not in use, which one store then makes current.
void storeRestore(const TtyChanges& changes) {
  const std::string bytes = ttyRestoreBytes(changes);
  const size_t next = g_shared.restoreIndex == 0 ? 1 : 0;
  const size_t n = std::min(bytes.size(), kMaxRestore);
  std::memcpy(g_shared.restore[next], bytes.data(), n);
  g_shared.restoreLength[next] = n;
  g_shared.restoreIndex = static_cast<sig_atomic_t>(next);
}

void restoreFromHandler() {
  if (g_shared.restoring) return;
  g_shared.restoring = 1;
  writeRestore(g_shared.outFd);
  ::tcsetattr(g_shared.inFd, TCSAFLUSH, &g_shared.saved);
}

void onCrash(int sig) {
  restoreFromHandler();
  // SA_RESETHAND put the default action back: die of the same signal.
  ::raise(sig);
}

// Tells the pump: the bit for it to read, and a byte on the pipe to wake its poll.
void notifyPump(unsigned bit) {
  const int saved = errno;
  g_shared.pending = static_cast<sig_atomic_t>(static_cast<unsigned>(g_shared.pending) | bit);
  const char byte = 1;
  if (g_shared.wakeWrite >= 0) {
    [[maybe_unused]] const ssize_t n = ::write(g_shared.wakeWrite, &byte, 1);
  }
  errno = saved;
}

void onEnd(int sig) {
  g_shared.endSignal = sig;
  notifyPump(kSigTerminate);
}

void onStop(int) { notifyPump(kSigStop); }
void onResize(int) { notifyPump(kSigResize); }

// What each signal does to us. Every signal whose default would end the process is here,
// so that no end leaves the terminal raw.
enum class OnSignal : uint8_t {
  End,     // asked to end from outside: the pump saves the log as the orderly end does
  Crash,   // the program itself failed: the restore alone, from the handler, then death
  Ignore,  // the call that caused it fails instead, and says why
  Stop,
  Resize,
};

struct SignalRow {
  int sig;
  OnSignal what;
};

constexpr SignalRow kSignals[] = {
    {SIGTERM, OnSignal::End},    // kill, a shutdown
    {SIGHUP, OnSignal::End},     // the window closed
    {SIGINT, OnSignal::End},     // from another program: raw mode makes Ctrl+C a key
    {SIGQUIT, OnSignal::End},    // likewise Ctrl+backslash
    {SIGUSR1, OnSignal::End},    // another program's signals: we use none of them
    {SIGUSR2, OnSignal::End},
    {SIGALRM, OnSignal::End},    // timers we never set
    {SIGVTALRM, OnSignal::End},
    {SIGPROF, OnSignal::End},
    {SIGIO, OnSignal::End},      // SIGPOLL: input we never asked to be told of
    {SIGXCPU, OnSignal::End},    // the CPU-time limit: SIGKILL comes at the hard one
    {SIGPWR, OnSignal::End},     // the power is failing: keep the log while we can
    {SIGSTKFLT, OnSignal::End},
    {SIGSEGV, OnSignal::Crash},
    {SIGBUS, OnSignal::Crash},
    {SIGFPE, OnSignal::Crash},
    {SIGILL, OnSignal::Crash},
    {SIGABRT, OnSignal::Crash},
    {SIGSYS, OnSignal::Crash},
    {SIGTRAP, OnSignal::Crash},
    {SIGPIPE, OnSignal::Ignore},  // a write to a closed pipe fails with EPIPE
    {SIGXFSZ, OnSignal::Ignore},  // a write past the file-size limit fails with EFBIG, as a full disk
    {SIGTSTP, OnSignal::Stop},
    {SIGWINCH, OnSignal::Resize},
};

void install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  ::sigaction(sig, &sa, nullptr);
}

void installSignal(int sig, OnSignal what) {
  switch (what) {
    case OnSignal::End: return install(sig, onEnd, SA_RESTART);
    // On a stack of its own: a stack overflow still gets its restore.
    case OnSignal::Crash: return install(sig, onCrash, SA_RESETHAND | SA_ONSTACK);
    case OnSignal::Ignore: return install(sig, SIG_IGN, 0);
    case OnSignal::Stop: return install(sig, onStop, SA_RESTART);
    case OnSignal::Resize: return install(sig, onResize, SA_RESTART);
  }
}

void installHandlers() {
  stack_t alt {};
  alt.ss_sp = g_shared.crashStack;
  alt.ss_size = sizeof g_shared.crashStack;
  ::sigaltstack(&alt, nullptr);
  for (const SignalRow& row : kSignals) installSignal(row.sig, row.what);
  // The real-time signals end the process by default too; nothing of ours sends them.
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) installSignal(sig, OnSignal::End);
}

void makeRaw(struct termios& t) {
  // No echo, no line editing, no signals from keys (Ctrl+C is a key), Enter stays CR.
  t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                      ICRNL | IXON);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  t.c_cflag |= CS8;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
}

bool enterRaw(TtyState& tty) {
  struct termios raw = g_shared.saved;
  makeRaw(raw);
  if (::tcsetattr(tty.inFd, TCSAFLUSH, &raw) != 0) return false;
  writeRaw(tty.outFd, kEnter, sizeof kEnter - 1);
  g_shared.restoring = 0;
  return true;
}

}  // namespace

bool ttyIsInteractive() { return ::isatty(0) == 1 && ::isatty(1) == 1; }

bool ttyOpen(TtyState& tty, std::string& error) {
  if (::tcgetattr(tty.inFd, &g_shared.saved) != 0) {
    error = std::string("cannot read the terminal settings: ") + std::strerror(errno);
    return false;
  }
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = std::string("cannot create a pipe: ") + std::strerror(errno);
    return false;
  }
  tty.wakeFd = fds[0];
  g_shared.wakeWrite = fds[1];
  g_shared.inFd = tty.inFd;
  g_shared.outFd = tty.outFd;
  tty.changes = TtyChanges{};
  storeRestore(tty.changes);
  installHandlers();
  if (!enterRaw(tty)) {
    error = std::string("cannot switch the terminal to raw mode: ") + std::strerror(errno);
    return false;
  }
  tty.active = true;
  return true;
}

void ttyClose(TtyState& tty) {
  if (!tty.active) return;
  tty.active = false;
  writeRestore(tty.outFd);
  ::tcsetattr(tty.inFd, TCSAFLUSH, &g_shared.saved);
  g_shared.restoring = 1;  // a crash after this must not write to the restored terminal
}

std::string ttyRestoreBytes(const TtyChanges& changes) {
  std::string bytes;
  if (changes.kittyFlags) bytes += "\x1b[<u";       // pop the kitty flags we pushed
  if (changes.modifyOtherKeys) bytes += "\x1b[>4m";  // modifyOtherKeys to its initial level
  bytes += kModesOff;
  if (changes.cursorStyle >= 0 && changes.cursorStyle <= 6) {
    char style[8];
    std::snprintf(style, sizeof style, "\x1b[%d q", changes.cursorStyle);
    bytes += style;
  }
  return bytes + kScreenBack;
}

void ttySetChanges(TtyState& tty, const TtyChanges& changes) {
  if (changes == tty.changes) return;
  tty.changes = changes;
  storeRestore(changes);
}

unsigned ttyTakeSignals(TtyState& tty) {
  char drain[64];
  while (::read(tty.wakeFd, drain, sizeof drain) > 0) {
  }
  const auto bits = static_cast<unsigned>(g_shared.pending);
  g_shared.pending = 0;
  return bits;
}

void ttySuspend(TtyState& tty) {
  ttyClose(tty);
  install(SIGTSTP, SIG_DFL, 0);
  ::raise(SIGTSTP);
  // Here again after SIGCONT.
  installSignal(SIGTSTP, OnSignal::Stop);
  if (enterRaw(tty)) tty.active = true;
}

int ttyEndSignal() { return g_shared.endSignal; }

void ttyMouseReporting(const TtyState& tty, bool on) {
  if (!tty.active) return;
  const char* bytes = on ? kMouseOn : kMouseOff;
  writeRaw(tty.outFd, bytes, std::strlen(bytes));
}

bool ttySize(const TtyState& tty, int& cols, int& rows) {
  struct winsize ws {};
  if (::ioctl(tty.outFd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0) return false;
  cols = ws.ws_col;
  rows = ws.ws_row;
  return true;
}

bool ttyWrite(const TtyState& tty, const std::string& bytes) {
  const char* data = bytes.data();
  size_t size = bytes.size();
  while (size > 0) {
    const ssize_t n = ::write(tty.outFd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace sslog
