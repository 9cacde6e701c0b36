/*
 * Turns the machine's mouse and keyboard state into the event fields of the parameter block, and
 * keeps the layer's own notes of mouse presence and pointer. MouseReset has to find the mouse
 * first: until driverPresent is set, the pointer calls, the window, the hit test and the reporting
 * do nothing on the machine. A poll puts column and row into ScanCode and AsciiCode, the same two
 * fields HitTest reads. Both polls and MouseIdle pump the machine for input when they find nothing
 * waiting.
 */
#include "picklist/mouse_layer.h"

#include <algorithm>

namespace sslog {
namespace {

// The terminal reports left, right and middle, whatever the pointing device has.
constexpr int16_t kTerminalButtons = 3;

// What the keyboard service reports for the Ctrl-Break entry (key word 0).
constexpr int16_t kCtrlBreakScan = 0x46;
constexpr int16_t kGreyKeyMark = 224;

Machine& machineOf(const PickLayer& pl) { return *pl.tk->machine; }

// The state store shared by both polls.
void storeReading(ToolkitParams& p, const MouseReading& r) {
  // The buttons stay bit values: a mask of 3 gives LeftButton 1 and RightButton 2, so callers test
  // for nonzero.
  p.MouseState = static_cast<int16_t>(r.buttons);
  p.LeftButton = static_cast<int16_t>(r.buttons & 1);
  p.RightButton = static_cast<int16_t>(r.buttons & 2);
  p.ScanCode = static_cast<int16_t>(r.col);
  p.AsciiCode = static_cast<int16_t>(r.row);
}

// Shows the pointer on the machine's screen or takes it away.
void setPointer(PickLayer& pl, bool shown) {
  machineOf(pl).mouse.cursorShown = shown;
  pl.mouse.cursorShown = shown;
}

// A button change the layer has yet to read; without a mouse none is ever read.
bool mouseEventWaiting(const PickLayer& pl) {
  return pl.mouse.driverPresent && !machineOf(pl).mouse.latched.empty();
}

}  // namespace

int16_t MouseReset(PickLayer& pl) {
  // A second call keeps the pointer as it is; after MouseOff the machine is asked again.
  if (pl.mouse.driverPresent) return pl.mouse.buttons;
  pl.mouse.cursorShown = false;
  Machine& m = machineOf(pl);
  if (!m.mouse.present) {
    pl.mouse.buttons = 0;
    return 0;
  }
  // The reset leaves the pointer hidden.
  m.mouse.cursorShown = false;
  pl.mouse.driverPresent = true;
  pl.mouse.buttons = kTerminalButtons;
  return pl.mouse.buttons;
}

int16_t MouseCursorShown(const PickLayer& pl) { return pl.mouse.cursorShown ? -1 : 0; }

void ShowMouse(PickLayer& pl) {
  if (pl.mouse.driverPresent && !pl.mouse.cursorShown) setPointer(pl, true);
}

void HideMouse(PickLayer& pl) {
  if (pl.mouse.driverPresent && pl.mouse.cursorShown) setPointer(pl, false);
}

int16_t PollMouse(PickLayer& pl, ToolkitParams& p) {
  pl.mouse.cellMode = true;
  // Without a mouse the reading is row 1, column 1 and no button.
  MouseReading r{1, 1, 0};
  if (pl.mouse.driverPresent) {
    Machine& m = machineOf(pl);
    // What already came in is read first; only then is the terminal asked for more.
    if (m.mouse.latched.empty()) pumpOnce(m, 0);
    r = mouseTake(m.mouse);
  }
  storeReading(p, r);
  return p.MouseState;
}

int16_t PollKeyMouse(PickLayer& pl, ToolkitParams& p) {
  Machine& m = machineOf(pl);
  p.ShiftState = 0;
  if (m.keyboard.count == 0 && !mouseEventWaiting(pl)) pumpOnce(m, 0);
  // A waiting key goes before the mouse, whose button change stays latched for a later poll.
  if (const auto word = keyboardPeek(m.keyboard)) {
    // Key word 0 would leave both codes 0 and look like no event, so it gets scan code 0x46.
    const uint16_t w = *word == 0 ? keyWord(kCtrlBreakScan, 0) : *word;
    p.ScanCode = keyScan(w);
    p.AsciiCode = keyChar(w) == kGreyKeyMark ? int16_t{0} : int16_t{keyChar(w)};
    p.ShiftState = m.keyboard.buffer[static_cast<size_t>(m.keyboard.head)].flags;
    p.LeftButton = 0;
    p.RightButton = 0;
    p.MouseState = 0;
    return 2;
  }
  p.ScanCode = 0;
  p.AsciiCode = 0;
  p.LeftButton = 0;
  p.RightButton = 0;
  p.MouseState = 0;
  if (pl.mouse.driverPresent) {
    pl.mouse.cellMode = true;
    const MouseReading r = mouseTake(m.mouse);
    p.MouseState = static_cast<int16_t>(r.buttons);
    p.LeftButton = static_cast<int16_t>(r.buttons & 1);
    p.RightButton = static_cast<int16_t>(r.buttons & 2);
    // The cell is stored for a pressed left or right button; a mere move keeps both codes 0 and
    // the result 0.
    if (p.LeftButton != 0 || p.RightButton != 0) {
      p.ScanCode = static_cast<int16_t>(r.col);
      p.AsciiCode = static_cast<int16_t>(r.row);
    }
  }
  if (p.LeftButton != 0 || p.RightButton != 0) return 1;
  return (p.ScanCode != 0 || p.AsciiCode != 0) ? 2 : 0;
}

void SetMouseWindow(PickLayer& pl, const ToolkitParams& p) {
  pl.mouse.cellMode = true;
  if (!pl.mouse.driverPresent) return;
  mouseSetWindow(machineOf(pl).mouse, p.Row, p.BottomRow, p.Column, p.RightColumn);
}

int HitTest(const PickLayer& pl, const HotspotTable& table, const ToolkitParams& p) {
  if (!pl.mouse.driverPresent) return -1;
  // Param1 below 1 starts at 1 and LastIndex stops at the table's size, so an empty table gives 0.
  // The first match wins where rectangles overlap.
  const int firstIndex = std::max<int>(p.Param1, 1);
  const int lastIndex = std::min<int>(p.LastIndex, static_cast<int>(table.size()));
  const auto column = static_cast<uint16_t>(p.ScanCode);
  const auto row = static_cast<uint16_t>(p.AsciiCode);
  for (int i = firstIndex; i <= lastIndex; ++i) {
    const Hotspot& h = table[static_cast<size_t>(i - 1)];
    if (h.topRow == 0) return 0;
    if (h.topRow <= row && row <= h.bottomRow && h.leftColumn <= column &&
        column <= h.rightColumn)
      return i;
  }
  return 0;
}

bool MouseReporting(PickLayer& pl, bool on) {
  if (!pl.mouse.driverPresent) return false;
  return mouseSetReporting(machineOf(pl).mouse, on);
}

void MouseOff(PickLayer& pl) {
  pl.mouse.driverPresent = false;
  pl.mouse.cursorShown = false;
}

void MouseIdle(PickLayer& pl) {
  Machine& m = machineOf(pl);
  // Input already waiting ends the pause before it starts, so the poll loop acts on it at once.
  if (m.keyboard.count > 0 || mouseEventWaiting(pl)) return;
  m.awaitingKey = true;
  pumpOnce(m, msToNextTick(m));
  m.awaitingKey = false;
}

}  // namespace sslog
