#pragma once
// The real terminal: raw mode, the diffing renderer, the input decoder and the signals,
// behind the machine's backend interface.
#include <string>
#include <vector>

#include "platform/key_queue.h"
#include "platform/machine.h"
#include "platform/terminal/input_decoder.h"
#include "platform/terminal/input_reader.h"
#include "platform/terminal/negotiation.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/tty.h"

namespace sslog {

// The frame the terminal should show for the machine now: its cells, the mouse pointer's
// cell with foreground and background swapped while the pointer is shown, and the cursor
// as the card's shape registers make it.
void frameFromMachine(const Machine& m, Frame& frame);

class TerminalBackend final : public Backend {
 public:
  // Takes the terminal; false with the reason when it cannot.
  bool open(Machine& m, std::string& error);

  int64_t monotonicMs() override;
  int64_t systemUtcMs() override;
  void waitInput(Machine& m, int64_t waitMs) override;
  bool inputWaiting() override;
  void present(Machine& m) override;
  void tone(Machine& m, int frequency, int64_t ms) override;
  void bell(Machine& m) override;
  int64_t memAvailableBytes() override;
  std::string inputProtocol() const override;
  [[noreturn]] void exitProgram(Machine& m, int code) override;

 private:
  void handleSignals(Machine& m);
  void readInput(Machine& m, int64_t timeoutMs);
  void checkSize();
  void dispatch(Machine& m, const InputEvent& e);
  void deliverKey(Machine& m, const InputEvent& e);
  void onReply(const InputEvent& e);
  void negotiate();
  void showTooSmall();
  void followMouseReporting(Machine& m);

  TtyState tty_;
  DecoderState decoder_;
  InputReader reader_;
  RendererState renderer_;
  RenderOptions options_;
  Frame frame_;
  Negotiation negotiation_;
  bool linuxConsole_ = false;
  bool tooSmall_ = false;
  bool mouseReporting_ = false;  // the terminal was asked to report the mouse
  int termCols_ = 80, termRows_ = 25;
  KeyQueue held_;  // keys the BIOS buffer has no room for yet, or typed while too small
  std::vector<InputEvent> events_;
};

}  // namespace sslog
