#include "picklist/scroll_bar.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "picklist/mouse_layer.h"
#include "toolkit/text_output.h"

namespace sslog {
namespace {

constexpr char kThumb = '\xB2';   // dark shade
constexpr char kTrough = '\xB0';  // light shade
constexpr char kUpArrow = '\x18';
constexpr char kDownArrow = '\x19';
constexpr char kLeftArrow = '\x1B';
constexpr char kRightArrow = '\x1A';
constexpr int kThumbCode = 0xB2;
constexpr int kUpArrowCode = 0x18;

// How long an arrow must be held before the press counts as one step, in seconds.
constexpr double kArrowHoldSeconds = 0.02;

enum Hit { kNoHit = 0, kTroughHit = 1, kFirstArrowHit = 2, kSecondArrowHit = 3 };

// One call's view of the bar.
struct Bar {
  bool vertical = false;
  int line = 0;       // the row of a horizontal bar, the column of a vertical one
  int firstCell = 0;  // the column (or row) of bar cell 1, the first arrow
  int size = 0;       // S: the bar takes the S - 1 cells between the frame corners
  int trough = 0;     // T = S - 3
  float ratio = 1.0f;
  int thumb = 0;      // the trough cell the thumb is on, 0 none
};

// The screen cell of bar cell i (1 = the first arrow).
void cellPlace(const Bar& b, int i, int& row, int& column) {
  row = b.vertical ? b.firstCell + i - 1 : b.line;
  column = b.vertical ? b.line : b.firstCell + i - 1;
}

void printCell(PickLayer& pl, ToolkitParams& copy, const Bar& b, int i, const std::string& text,
               int16_t attr) {
  int row = 0, column = 0;
  cellPlace(b, i, row, column);
  copy.Row = static_cast<int16_t>(row);
  copy.Column = static_cast<int16_t>(column);
  copy.TextAttr = attr;
  HideMouse(pl);
  PrintAt(*pl.tk, text, copy);
  ShowMouse(pl);
}

int nearest(float value) { return static_cast<int>(std::nearbyint(value)); }

void buildStrings(ScrollBarState& s) {
  s.thumb = std::string(1, kThumb);
  s.trough = std::string(1, kTrough);
  s.upArrow = std::string(1, kUpArrow);
  s.downArrow = std::string(1, kDownArrow);
  s.table.assign(3, Hotspot{});
  s.built = true;
}

void buildHotspots(ScrollBarState& s, const Bar& b, const ToolkitParams& p) {
  const auto u = [](int v) { return static_cast<uint16_t>(v); };
  const int troughFrom = b.firstCell + 1, troughTo = b.firstCell + b.trough;
  const int secondArrow = b.firstCell + b.size - 2;
  if (b.trough < 1) {
    s.table[0] = Hotspot{0xFFFF, 0, 0xFFFF, 0};  // two arrows, no trough: it takes no clicks
  } else if (b.vertical) {
    s.table[0] = Hotspot{u(troughFrom), u(troughTo), 1, u(p.ScreenColumns)};
  } else {
    s.table[0] = Hotspot{1, u(p.ScreenRows), u(troughFrom), u(troughTo)};
  }
  if (b.vertical) {
    s.table[1] = Hotspot{u(b.firstCell), u(b.firstCell), u(b.line), u(b.line)};
    s.table[2] = Hotspot{u(secondArrow), u(secondArrow), u(b.line), u(b.line)};
  } else {
    s.table[1] = Hotspot{u(b.line), u(b.line), u(b.firstCell), u(b.firstCell)};
    s.table[2] = Hotspot{u(b.line), u(b.line), u(secondArrow), u(secondArrow)};
  }
}

// Draws the bar unless the screen shows it already; the thumb cell found there.
void drawBar(PickLayer& pl, ToolkitParams& copy, Bar& b, const ToolkitParams& p) {
  Toolkit& tk = *pl.tk;
  const ScrollBarState& s = pl.bar;
  int row = 0, column = 0;
  b.thumb = 0;
  if (b.vertical) {
    cellPlace(b, 1, row, column);
    if (ReadScreenCell(tk, row, column) == kUpArrowCode) {
      for (int i = 1; i <= b.trough && b.thumb == 0; ++i) {
        cellPlace(b, i + 1, row, column);
        if (ReadScreenCell(tk, row, column) == kThumbCode) b.thumb = i;
      }
      return;
    }
    printCell(pl, copy, b, 1, s.upArrow, p.HighlightAttr);
    for (int i = 1; i <= b.trough; ++i) printCell(pl, copy, b, i + 1, s.trough, p.HighlightAttr);
    printCell(pl, copy, b, b.size - 1, s.downArrow, p.HighlightAttr);
    return;
  }
  for (int i = 1; i <= b.trough && b.thumb == 0; ++i) {
    cellPlace(b, i + 1, row, column);
    if (ReadScreenCell(tk, row, column) == kThumbCode) b.thumb = i;
  }
  if (b.thumb != 0) return;
  std::string whole(1, kLeftArrow);
  whole.append(static_cast<size_t>(std::max(b.trough, 0)), kTrough);
  whole += kRightArrow;
  printCell(pl, copy, b, 1, whole, p.HighlightAttr);
}

void moveThumb(PickLayer& pl, ToolkitParams& copy, Bar& b, int cell, const ToolkitParams& p) {
  if (cell == b.thumb) return;
  if (b.thumb != 0) printCell(pl, copy, b, b.thumb + 1, pl.bar.trough, p.HighlightAttr);
  printCell(pl, copy, b, cell + 1, pl.bar.thumb, p.MarkedAttr);
  b.thumb = cell;
}

// The thumb's cell for a position.
void placeThumb(PickLayer& pl, ToolkitParams& copy, Bar& b, int position,
                const ToolkitParams& p) {
  if (b.size - 1 <= 2) return;
  const int magnitude = std::abs(position);
  int cell = magnitude == 1 ? 1 : nearest(static_cast<float>(magnitude) / b.ratio);
  // A position beyond the total is the caller's slip: the thumb stays in the trough.
  cell = std::clamp(cell, 1, b.trough);
  moveThumb(pl, copy, b, cell, p);
}

// Seconds since midnight on the machine's clock, at the timer's resolution.
double clockSeconds(Machine& m) { return machineTicks(m) / kTicksPerSecond; }

// An arrow under the pointer: the press counts once it has been held a moment, or at once
// when the button comes up; moving off the arrow first leaves the buttons as they are.
void holdArrow(PickLayer& pl, ToolkitParams& p) {
  Machine& m = *pl.tk->machine;
  const int16_t row = p.AsciiCode, column = p.ScanCode;
  const double t0 = clockSeconds(m);
  for (;;) {
    if (clockSeconds(m) >= t0 + kArrowHoldSeconds || p.LeftButton == 0) break;
    if (p.AsciiCode != row || p.ScanCode != column) return;
    pumpOnce(m, msToNextTick(m));
    PollMouse(pl, p);
  }
  p.LeftButton = 0;
  p.RightButton = 0;
}

// What the pointer is on, acted upon: the thumb follows it in the trough.
int handleHit(PickLayer& pl, ToolkitParams& p, ToolkitParams& copy, Bar& b, int16_t total,
              int16_t& position) {
  p.Param1 = 1;
  p.LastIndex = 3;
  const int hit = HitTest(pl, pl.bar.table, p);
  if (hit == kTroughHit) {
    const int mouse = b.vertical ? p.AsciiCode : p.ScanCode;
    const int cell = std::max(mouse - b.firstCell, 1);
    int pos = cell == 1 ? 1 : cell == b.trough ? total : nearest(static_cast<float>(cell) * b.ratio);
    position = static_cast<int16_t>(pos);
    moveThumb(pl, copy, b, cell, p);
  } else if (hit == kFirstArrowHit || hit == kSecondArrowHit) {
    holdArrow(pl, p);
  }
  return hit;
}

}  // namespace

void ScrollBar(PickLayer& pl, ToolkitParams& p, int16_t kind, int16_t& total,
               int16_t& position) {
  ScrollBarState& s = pl.bar;
  if (!s.built) buildStrings(s);
  ShowMouse(pl);
  ToolkitParams copy = p;
  Bar b;
  b.vertical = kind == kBarLeft || kind == kBarRight;
  if (b.vertical) {
    b.size = p.BottomRow - p.Row;
    b.line = kind == kBarRight ? p.RightColumn : p.Column;
    b.firstCell = p.Row + 1;
  } else {
    b.size = p.RightColumn - p.Column;
    b.line = kind == kBarBottom ? p.BottomRow : p.Row;
    b.firstCell = p.Column + 1;
  }
  b.trough = b.size - 3;
  if (b.size - 1 < 2) return;
  buildHotspots(s, b, p);
  if (b.size - 1 > 2) {
    if (total < 1) total = 1;
    b.ratio = static_cast<float>(total) / static_cast<float>(b.trough);
    if (b.ratio == 0.0f) b.ratio = 1.0f;
  }
  drawBar(pl, copy, b, p);
  placeThumb(pl, copy, b, position, p);

  // The bar follows the mouse when the caller saw a button down. That press is the first
  // reading: a poll would not see it again when its release came with it, and a poll made
  // without one would take an event meant for the caller.
  if (position >= 0 && p.MouseButtons != 0 && (p.LeftButton != 0 || p.RightButton != 0)) {
    bool leftSeen = false, rightAbort = false;
    int lastHit = kNoHit;
    MouseReading before{-1, -1, 0xFF};
    bool callersReading = true;
    for (;;) {
      if (!callersReading) PollMouse(pl, p);
      callersReading = false;
      const MouseReading now{p.AsciiCode, p.ScanCode, static_cast<uint8_t>(p.MouseState)};
      if (p.RightButton != 0 && p.LeftButton == 0) {
        rightAbort = true;
        break;
      }
      if (p.LeftButton != 0) {
        leftSeen = true;
        lastHit = handleHit(pl, p, copy, b, total, position);
      }
      if (p.LeftButton == 0 && p.RightButton == 0 && (p.MouseState & 4) == 0) break;
      // A pointer held still: wait for it to move rather than spin.
      if (now.row == before.row && now.col == before.col && now.buttons == before.buttons)
        MouseIdle(pl);
      before = now;
    }
    if (leftSeen && !rightAbort) {
      PollMouse(pl, p);
      lastHit = handleHit(pl, p, copy, b, total, position);
      p.MouseState = 0;
      if (lastHit == kFirstArrowHit) {
        if (position > 1) --position;
        p.MouseState = -1;
      } else if (lastHit == kSecondArrowHit) {
        if (position < total) ++position;
        p.MouseState = 1;
      }
      placeThumb(pl, copy, b, position, p);
    }
  }
  HideMouse(pl);
}

}  // namespace sslog
