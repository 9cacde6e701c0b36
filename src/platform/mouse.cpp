#include "platform/mouse.h"

#include <algorithm>

namespace sslog {
namespace {

int limit(int value, int low, int high) {
  if (low > 0) value = std::max(value, low);
  if (high > 0) value = std::min(value, high);
  return value;
}

}  // namespace

void mouseReport(Mouse& mouse, int row, int col, uint8_t buttons) {
  mouse.row = limit(row, mouse.topRow, mouse.bottomRow);
  mouse.col = limit(col, mouse.leftCol, mouse.rightCol);
  if (buttons == mouse.buttons) return;  // a move: the latest place is enough
  mouse.buttons = buttons;
  // Only a pointer on the screen takes clicks: one made on the logging screen, where
  // nothing reads the mouse, must not act on the next list shown minutes later.
  if (!mouse.cursorShown) return;
  if (mouse.latched.size() == kMouseLatchSize) mouse.latched.pop_front();
  mouse.latched.push_back(MouseReading{mouse.row, mouse.col, buttons});
}

MouseReading mouseTake(Mouse& mouse) {
  if (mouse.latched.empty()) return MouseReading{mouse.row, mouse.col, mouse.buttons};
  const MouseReading r = mouse.latched.front();
  mouse.latched.pop_front();
  return r;
}

bool mouseSetReporting(Mouse& mouse, bool on) {
  const bool was = mouse.reporting;
  mouse.reporting = on;
  if (!on) {
    mouse.buttons = 0;
    mouse.latched.clear();
  }
  return was;
}

void mouseSetWindow(Mouse& mouse, int top, int bottom, int left, int right) {
  mouse.topRow = top;
  mouse.bottomRow = bottom;
  mouse.leftCol = left;
  mouse.rightCol = right;
  mouse.row = limit(mouse.row, top, bottom);
  mouse.col = limit(mouse.col, left, right);
}

}  // namespace sslog
