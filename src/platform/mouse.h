#pragma once
// The mouse, standing in for the driver: the pointer's cell, the buttons held, the window
// it is kept in, and the button changes not yet read.
#include <cstdint>
#include <cstddef>
#include <deque>

namespace sslog {

// What one read of the mouse gives: a place in 1-based text cells and the buttons held
// there (bit 0 left, 1 right, 2 middle).
struct MouseReading {
  int row = 1;
  int col = 1;
  uint8_t buttons = 0;
};

// Presses and releases kept for reading; a pointer that is never read drops the oldest.
constexpr size_t kMouseLatchSize = 64;

struct Mouse {
  bool present = false;  // the terminal reports the mouse
  int row = 1;           // 1-based text cell of the pointer
  int col = 1;
  uint8_t buttons = 0;       // bit 0 left, 1 right, 2 middle
  bool cursorShown = false;  // the pointer cell is drawn with foreground and background swapped
  // A screen that reads the mouse is up: only then does the terminal report it, so that
  // elsewhere its own selection and copy work.
  bool reporting = false;
  // The window the pointer is kept in (inclusive); 0 for a side means no limit there.
  int topRow = 0, bottomRow = 0, leftCol = 0, rightCol = 0;
  // Every change of the buttons, with its place, until a read takes it: a press and its
  // release that come in one burst are both seen.
  std::deque<MouseReading> latched;
};

// A report from the terminal: the pointer moves (kept inside the window) and, while the
// pointer is shown, a change of the buttons is latched.
void mouseReport(Mouse& mouse, int row, int col, uint8_t buttons);

// The oldest latched change, or the pointer as it is now when none waits.
MouseReading mouseTake(Mouse& mouse);

// Asks for the terminal's mouse reports or stops them. Stopped, the buttons count as let go:
// the terminal tells no more releases. Returns whether they were asked for before.
bool mouseSetReporting(Mouse& mouse, bool on);

// Keeps the pointer inside rows top..bottom, columns left..right from now on.
void mouseSetWindow(Mouse& mouse, int top, int bottom, int left, int right);

}  // namespace sslog
