#pragma once
// The real binary in a real terminal emulator (xterm, urxvt, st, kitty) at 80 x 25, on an X
// server of its own (Xvfb), with keys sent as real X key events by xdotool: the focus is put
// on the emulator's window first, so that xdotool presses them through XTEST as a keyboard
// would, and not as synthetic events, which xterm refuses.
//
// The emulator runs run.sh in the test's directory: it notes its process id, the window id
// and the terminal size, then runs the test's own commands.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "tmux_session.h"

namespace sslog::test {

struct Emulator {
  const char* name;      // as the tests are named
  const char* binary;    // on PATH
  const char* package;   // the Debian package that has it
  const char* protocol;  // the input protocol the logger settles on in it
  // The arguments that open an 80 x 25 window running the program that follows them.
  std::vector<std::string> args;
};

// Test names and messages show the emulator by its name.
inline void PrintTo(const Emulator& e, std::ostream* os) { *os << e.name; }

inline const std::vector<Emulator>& emulators() {
  static const std::vector<Emulator> list = {
      {"xterm", "xterm", "xterm", "modifyOtherKeys", {"-geometry", "80x25", "-e"}},
      {"urxvt",
       "urxvt",
       "rxvt-unicode",
       "legacy, modifyOtherKeys asked",
       {"-geometry", "80x25", "-e"}},
      {"st", "stterm", "stterm", "legacy, modifyOtherKeys asked", {"-g", "80x25", "-e"}},
      // Its own settings only, and not the size of an earlier window.
      {"kitty",
       "kitty",
       "kitty",
       "kitty",
       {"--config", "NONE", "-o", "initial_window_width=80c", "-o", "initial_window_height=25c",
        "-o", "remember_window_size=no"}},
  };
  return list;
}

inline const Emulator& emulatorNamed(const std::string& name) {
  for (const Emulator& e : emulators()) {
    if (name == e.name) return e;
  }
  return emulators().front();
}

inline bool onPath(const std::string& binary) {
  int status = -1;
  shellOutput("command -v " + binary + " >/dev/null 2>&1", &status);
  return status == 0;
}

// The tools an X test needs that are not installed, with their packages; "" when all are.
inline std::string missingXTools(const Emulator& e) {
  struct Tool {
    const char* binary;
    const char* package;
  };
  const Tool tools[] = {
      {"Xvfb", "xvfb"}, {"xdotool", "xdotool"}, {"xwininfo", "x11-utils"}, {e.binary, e.package}};
  std::string missing;
  for (const Tool& t : tools) {
    if (!onPath(t.binary))
      missing += std::string(missing.empty() ? "" : ", ") + t.binary + " (" + t.package + ")";
  }
  return missing;
}

class XSession {
 public:
  // Starts Xvfb on a free display, then the emulator running run.sh, whose last lines are
  // `commands`, in directory `dir`.
  XSession(const Emulator& e, const std::string& dir, const std::string& commands) : dir_(dir) {
    const std::string script =
        "#!/bin/bash\necho $$ > shell.pid\necho \"$WINDOWID\" > window.id\nstty size > size\n" +
        commands + "\n";
    FILE* f = std::fopen((dir + "/run.sh").c_str(), "w");
    if (f == nullptr) return;
    std::fputs(script.c_str(), f);
    std::fclose(f);
    ::chmod((dir + "/run.sh").c_str(), 0755);
    if (!startServer()) return;
    std::vector<std::string> argv = {e.binary};
    argv.insert(argv.end(), e.args.begin(), e.args.end());
    argv.push_back("./run.sh");
    emulatorLog_ = dir_ + "/" + e.name + ".log";
    emulator_ = spawn(argv, emulatorLog_, -1);
  }
  ~XSession() {
    endShell();
    stop(emulator_);
    stop(server_);
  }
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // Waits for the window to be shown and gives it the keyboard focus; false with the reason.
  bool ready(std::string& why, int timeoutMs = 10000) {
    if (display_.empty() || emulator_ <= 0) {
      why = "Xvfb or the emulator did not start";
      return false;
    }
    if (!waitUntil([&] { return !readLine(dir_ + "/window.id").empty(); }, timeoutMs)) {
      why = "the emulator ran no run.sh; its output: " + emulatorLog();
      return false;
    }
    window_ = readLine(dir_ + "/window.id");
    const auto viewable = [&] {
      return x("xwininfo -id " + window_).find("IsViewable") != std::string::npos;
    };
    if (!waitUntil(viewable, timeoutMs)) {
      why = "window " + window_ + " was never shown";
      return false;
    }
    int status = -1;
    x("timeout 5 xdotool windowfocus --sync " + window_, &status);
    if (status != 0) why = "window " + window_ + " did not take the focus";
    return status == 0;
  }

  // xdotool commands (key, keydown, keyup, type), each sent to the emulator's window.
  void keys(const std::vector<std::string>& commands) {
    std::string line = "xdotool";
    for (const std::string& c : commands) {
      const size_t space = std::min(c.find(' '), c.size());
      line += " " + c.substr(0, space) + " --window " + window_ + c.substr(space);
    }
    x(line);
  }
  void key(const std::string& keys) { this->keys({"key " + keys}); }
  void type(const std::string& text) { keys({"type " + shellQuote(text)}); }

  // The terminal size run.sh saw, "rows cols".
  std::string size() const { return readLine(dir_ + "/size"); }
  // What the emulator wrote to its standard output and error.
  std::string emulatorLog() const { return readFile(emulatorLog_); }

 private:
  // A command run with this session's display.
  std::string x(const std::string& command, int* status = nullptr) const {
    return shellOutput("DISPLAY=:" + display_ + " " + command + " 2>&1", status);
  }

  static std::string readLine(const std::string& path) {
    std::string s = readFile(path);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
  }

  // Xvfb picks a free display itself and writes its number to the pipe once it accepts
  // clients, so tests run side by side and need no waiting of their own.
  bool startServer() {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    server_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                     "-nolisten", "tcp"},
                    dir_ + "/xvfb.log", fds[1]);
    ::close(fds[1]);
    std::string number;
    struct pollfd p = {fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && ::poll(&p, 1, 10000) > 0) {
      char buf[16];
      const ssize_t n = ::read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      number.append(buf, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    if (number.find('\n') == std::string::npos) return false;
    display_ = number.substr(0, number.find('\n'));
    return true;
  }

  // Starts a program with this session's display, its output in `log`; `keepFd` stays open
  // in it. Its process id, or -1.
  pid_t spawn(const std::vector<std::string>& argv, const std::string& log, int keepFd) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    if (::chdir(dir_.c_str()) != 0) ::_exit(126);
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::close(out);
    const int in = ::open("/dev/null", O_RDONLY);
    ::dup2(in, 0);
    ::close(in);
    for (int fd = 3; fd < 256; ++fd) {
      if (fd != keepFd) ::close(fd);
    }
    if (!display_.empty()) ::setenv("DISPLAY", (":" + display_).c_str(), 1);
    // Nothing of the desktop the tests may be started from: no Wayland for kitty to prefer,
    // no X resources from the home folder for xterm and urxvt.
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("XENVIRONMENT");
    ::setenv("HOME", dir_.c_str(), 1);
    ::unsetenv("NO_COLOR");
    // kitty draws with OpenGL: Mesa's software renderer stands in for a graphics card. Its
    // cache and settings stay in the test's directory.
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    ::setenv("XDG_CACHE_HOME", dir_.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }

  // A test that stopped half-way leaves run.sh and what it runs behind: script(1) outlives
  // the emulator's hang-up. They are run.sh's process group, and run.sh is checked to be
  // the emulator's child before the group is asked to end.
  void endShell() const {
    if (emulator_ <= 0) return;
    const std::string pidText = readLine(dir_ + "/shell.pid");
    if (pidText.empty() || pidText.find_first_not_of("0123456789") != std::string::npos) return;
    const pid_t shell = static_cast<pid_t>(std::stol(pidText));
    // /proc/PID/stat: pid (name) state ppid pgrp ...; run.sh's name has no blank or ')'.
    int ppid = 0, pgrp = 0;
    char state = 0;
    FILE* f = std::fopen(("/proc/" + pidText + "/stat").c_str(), "r");
    if (f == nullptr) return;
    const int got = std::fscanf(f, "%*d %*s %c %d %d", &state, &ppid, &pgrp);
    std::fclose(f);
    if (got == 3 && ppid == emulator_ && pgrp == shell && shell > 1) ::kill(-shell, SIGTERM);
  }

  // Ends a process this session started: asked first, killed when it does not go.
  static void stop(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    if (waitUntil([&] { return ::waitpid(pid, nullptr, WNOHANG) == pid; }, 3000)) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }

  std::string dir_;
  std::string display_;
  std::string window_;
  std::string emulatorLog_;
  pid_t server_ = -1;
  pid_t emulator_ = -1;
};

}  // namespace sslog::test
