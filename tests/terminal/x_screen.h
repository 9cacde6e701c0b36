#pragma once
// What the logger shows in an X terminal emulator, read back: the emulator's screen cannot
// be asked for, so run.sh starts the logger under script(1), which passes every byte both
// ways unchanged and keeps a copy of the output, and that copy is played into libvterm at
// 80 x 25. Include it only where SSLOG_HAVE_VTERM is defined.
#include <string>

#include "tmux_session.h"
#include "vterm_screen.h"
#include "x_session.h"

namespace sslog::test {

// The run.sh lines that start the logger under script(1), output copied to `typescript`,
// and note its exit code in `code`.
inline std::string loggerUnderScript() {
  return std::string("script -qfec ") + shellQuote(SSLOG_BINARY) + " typescript; echo $? > code";
}

// What a test of the screen in `e` needs that is not installed: the X tools, the emulator
// and script(1), with their packages; "" when all are.
inline std::string missingForScreenReplay(const Emulator& e) {
  std::string missing = missingXTools(e);
  if (!onPath("script"))
    missing += (missing.empty() ? "" : ", ") + std::string("script (bsdutils)");
  return missing;
}

class ScreenReplay {
 public:
  explicit ScreenReplay(std::string typescript)
      : path_(std::move(typescript)), screen_(25, 80, true) {}

  // The whole screen, rows joined by newlines, with what the logger wrote since last time.
  std::string text() {
    update();
    std::string all;
    for (int row = 0; row < 25; ++row) all += screen_.rowText(row) + "\n";
    return all;
  }
  // `count` cells of row `row` from column `col` (both 1-based) as shown.
  std::string cells(int row, int col, int count) {
    update();
    return screen_.rowText(row - 1, col - 1, count);
  }
  // The cursor, 1-based row and column.
  std::pair<int, int> cursor() {
    update();
    const VTermPos pos = screen_.cursor();
    return {pos.row + 1, pos.col + 1};
  }
  bool shows(const std::string& what) { return text().find(what) != std::string::npos; }
  bool waitFor(const std::string& what, int timeoutMs = 5000) {
    return waitUntil([&] { return shows(what); }, timeoutMs);
  }

 private:
  void update() {
    const std::string all = readFile(path_);
    if (all.size() <= fed_) return;
    screen_.feed(all.substr(fed_));
    fed_ = all.size();
  }

  std::string path_;
  VtermScreen screen_;
  size_t fed_ = 0;
};

// A logger started on an empty log may first ask for the UTC date and time: answered (the
// date, Enter, the time, and ESC in the time field once both are complete) when it does.
// Either way this returns once the band is asked for; false when it never is.
inline bool answerUtcDialogue(XSession& x, ScreenReplay& screen) {
  const auto asks = [&] { return screen.shows("UTC DATE") || screen.shows("Enter Current Band"); };
  if (!waitUntil(asks, 10000)) return false;
  if (screen.shows("UTC DATE")) {
    x.type("11-05-26");
    x.key("Return");
    x.type("2105");
    x.key("Escape");
  }
  // The reminder after the dialogue stays up for five seconds.
  return screen.waitFor("Enter Current Band", 10000);
}

}  // namespace sslog::test
