#pragma once
// The real binary in tmux at 80 x 25: keys sent with send-keys, the screen read back with
// capture-pane. Each session has a server of its own, so tests never meet each other.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <thread>

namespace sslog::test {

// Runs a shell command; its standard output, and the exit status through `status`.
inline std::string shellOutput(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  const int rc = ::pclose(pipe);
  if (status != nullptr) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

// The whole of a small file, or "" when it is not there (yet).
inline std::string readFile(const std::string& path) {
  std::string out;
  FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  std::fclose(f);
  return out;
}

inline bool haveTmux() {
  int status = -1;
  shellOutput("command -v tmux >/dev/null 2>&1", &status);
  return status == 0;
}

inline std::string shellQuote(const std::string& s) {
  std::string q = "'";
  for (const char c : s) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

// Polls `pred` every 20 ms until it holds, for at most `timeoutMs`; whether it held.
template <class Pred>
bool waitUntil(Pred pred, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return pred();
}

class TmuxSession {
 public:
  // Starts `command` in a detached 80 x 25 session, in directory `dir`.
  TmuxSession(const std::string& dir, const std::string& command) {
    socket_ = "sslog-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++);
    shellOutput(tmux() + " -f /dev/null new-session -d -x 80 -y 25 -s t -c " + shellQuote(dir) +
                " " + shellQuote(command) + " 2>&1");
    shellOutput(tmux() + " set-option -t t remain-on-exit on 2>&1");
  }
  ~TmuxSession() { shellOutput(tmux() + " kill-server 2>/dev/null"); }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  std::string tmux() const { return "tmux -L " + socket_; }

  // send-keys with tmux key names ("F1", "C-Left", "S-Enter", ...).
  void send(const std::string& keys) { shellOutput(tmux() + " send-keys -t t " + keys); }

  // Field texts typed as they stand, one after another with Enter between them (none after
  // the last), as an operator fills in the entry row.
  void typeFields(std::initializer_list<std::string> fields) {
    bool first = true;
    for (const std::string& field : fields) {
      if (!first) send("Enter");
      first = false;
      send("-l " + field);
    }
  }

  // The first start in an empty folder: the UTC dialogue answered with `date` (mm-dd-yy)
  // and `time` (hhmm), the time field left with ESC, then the band prompt. A start that
  // has no dialogue goes straight to the band prompt.
  bool startContest(const std::string& date = "11-05-94", const std::string& time = "2105") {
    if (!waitUntil([&] {
          const std::string s = screen();
          return s.find("UTC DATE") != std::string::npos ||
                 s.find("Enter Current Band") != std::string::npos;
        }, 5000)) {
      return false;
    }
    if (screen().find("UTC DATE") != std::string::npos) {
      send("-l " + date);
      send("Enter");
      send("-l " + time);
      send("Escape");
      // The reminder stays up for 5 seconds.
      if (!waitFor("The computer's clock was not changed")) return false;
    }
    return waitFor("Enter Current Band", 8000);
  }

  // ESC, and once the question is up, the answer that stops the contest. Sent apart, so
  // that the ESC is not taken as Alt with the answer.
  bool quit() {
    send("Escape");
    if (!waitFor("Take a break")) return false;
    send("-l y");
    return true;
  }

  std::string screen() const { return shellOutput(tmux() + " capture-pane -p -t t"); }
  // The same with the lines the terminal wrapped joined again, as they were written.
  std::string joinedScreen() const { return shellOutput(tmux() + " capture-pane -p -J -t t"); }

  // A pane format value, e.g. "#{alternate_on}", "#{cursor_flag}", "#{pane_pid}".
  std::string format(const std::string& fmt) const {
    std::string v = shellOutput(tmux() + " display-message -p -t t " + shellQuote(fmt));
    while (!v.empty() && (v.back() == '\n' || v.back() == '\r')) v.pop_back();
    return v;
  }

  // Polls the screen until it holds `text`, for at most `timeoutMs`.
  bool waitFor(const std::string& text, int timeoutMs = 5000) const {
    return waitUntil([&] { return screen().find(text) != std::string::npos; }, timeoutMs);
  }

  // Waits for the wrapper shell to write the program's exit code into dir/code.
  static bool waitForExitCode(const std::string& dir, const std::string& code,
                              int timeoutMs = 5000) {
    return waitUntil([&] { return readFile(dir + "/code") == code + "\n"; }, timeoutMs);
  }

  template <class Pred>
  static bool waitUntil(Pred pred, int timeoutMs) {
    return test::waitUntil(pred, timeoutMs);
  }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }
  std::string socket_;
};

}  // namespace sslog::test
