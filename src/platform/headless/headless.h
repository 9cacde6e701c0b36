#pragma once
// The headless machine of the tests: scripted keys with their shift flags, a settable
// clock that moves only when the program waits (the timers with it), watched descriptors
// looked at after each step, an inspectable screen, and an end of the program that returns
// to the test instead of leaving the process.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/key_queue.h"
#include "platform/machine.h"

namespace sslog {

// Thrown by the headless backend's exit; the test catches it (runHeadless does).
struct ProgramExit {
  int code = 0;
  bool scriptEnded = false;  // the program waited for input after the script ran out
};

struct ScriptStep {
  enum class Kind { Key, Modifiers, Advance, Mouse, Call, Paste } kind = Kind::Key;
  uint16_t word = 0;
  uint8_t flags = 0;
  int64_t ms = 0;
  int row = 0, col = 0;
  uint8_t buttons = 0;
  bool click = false;  // Mouse: the buttons are released again in the same burst
  std::function<void(Machine&)> call;
  std::vector<BufferedKey> keys;  // a paste: all of them come in at once
};

class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend();

  // The script, played while the program waits for input, one step per look.
  void key(uint16_t word, uint8_t flags = 0);
  void text(const std::string& chars);  // typed characters (US layout scan codes)
  // The same characters arriving all at once, as a terminal's paste does: queued as the
  // terminal queues what the BIOS buffer has no room for, and no script step is played
  // until the queue has gone into the buffer.
  void paste(const std::string& chars);
  void modifiers(uint8_t flags);  // a modifier key pressed or released alone
  void advance(int64_t ms);       // time passes with no input
  void mouse(int row, int col, uint8_t buttons);
  // A press and its release at one place, reported together as a terminal may send them.
  void click(int row, int col, uint8_t buttons = 1);
  void call(std::function<void(Machine&)> fn);  // look at the machine mid-run
  bool scriptDone() const { return script_.empty(); }

  void setSystemTime(const DateTime& utc);  // the host's clock
  void setMemAvailable(int64_t bytes) { memAvailable_ = bytes; }

  // What the program did to the speaker: {frequency, ms} per tone; bells counted.
  std::vector<std::pair<int, int64_t>> tones;
  int bells = 0;
  int presents = 0;       // how often the screen was shown with a change
  FileFaults fileFaults;  // the file calls the test makes fail
  int64_t elapsedMs() const { return monoMs_; }

  int64_t monotonicMs() override { return monoMs_; }
  int64_t systemUtcMs() override { return utcBaseMs_ + monoMs_; }
  void waitInput(Machine& m, int64_t waitMs) override;
  bool inputWaiting() override { return !pasted_.keys.empty(); }
  void present(Machine& m) override;
  void tone(Machine& m, int frequency, int64_t ms) override;
  void bell(Machine& m) override;
  int64_t memAvailableBytes() override { return memAvailable_; }
  std::string inputProtocol() const override { return "headless"; }
  [[noreturn]] void exitProgram(Machine& m, int code) override;

 private:
  void playInput(Machine& m, int64_t waitMs);
  bool playStep(Machine& m, int64_t waitMs);

  static constexpr int kMaxIdlePolls = 1000000;
  std::deque<ScriptStep> script_;
  KeyQueue pasted_;
  int idlePolls_ = 0;
  int64_t monoMs_ = 0;
  int64_t utcBaseMs_ = 0;
  int64_t memAvailable_ = int64_t{1} << 30;
  std::vector<uint8_t> lastShown_;
};

// A fresh machine in colour text mode on the given backend.
void headlessMachine(Machine& m, HeadlessBackend& backend);

// Runs the program body until it ends; returns the exit, or scriptEnded when the program
// was still waiting for input after the last step.
ProgramExit runHeadless(Machine& m, const std::function<void(Machine&)>& body);

// The screen as text, one line per row, each cell's byte shown as its code-page-437 glyph
// in UTF-8; and the attributes as two hex digits a cell. For fixtures and failure output.
std::string screenText(const Machine& m, int row, int col, int length);  // 1-based
std::string screenRowsText(const Machine& m);
std::string screenAttrHex(const Machine& m, int row, int col, int length);

}  // namespace sslog
