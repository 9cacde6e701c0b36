#include "toolkit/background.h"

#include <cstdio>

#include "platform/keyboard.h"

namespace sslog {
namespace {

constexpr uint8_t kLockBits = kFlagScrollLock | kFlagNumLock | kFlagCapsLock | kFlagInsert;

struct Indicator {
  uint8_t flag;
  int offset;  // columns right of the indicator place
  const char* text;
};

// Scroll Lock has no indicator of its own.
constexpr Indicator kIndicators[] = {
    {kFlagCapsLock, 0, "Cap"},
    {kFlagNumLock, 4, "Num"},
    {kFlagInsert, 8, "Ins"},
};

// Writes text straight into video memory at a 1-based place; cells off the screen are
// left out.
void writeCells(Toolkit& tk, int row, int column, const std::string& text, uint8_t attr) {
  Video& v = tk.machine->video;
  if (row < 1 || row > v.rows) return;
  for (size_t i = 0; i < text.size(); ++i) {
    const int col = column + static_cast<int>(i);
    if (col < 1 || col > v.cols) continue;
    const int at = videoOffset(v, row - 1, col - 1);
    v.mem[static_cast<size_t>(at)] = static_cast<uint8_t>(text[i]);
    v.mem[static_cast<size_t>(at) + 1] = attr;
  }
}

void drawIndicators(Toolkit& tk) {
  BackgroundState& bg = tk.background;
  if (bg.indicatorAttr == 0) return;
  const uint8_t flags = tk.machine->keyboard.flags;
  for (const Indicator& ind : kIndicators) {
    const std::string text = (flags & ind.flag) != 0 ? ind.text : "   ";
    writeCells(tk, bg.indicatorRow, bg.indicatorColumn + ind.offset, text, bg.indicatorAttr);
  }
  bg.lastLocks = flags & kLockBits;
}

void clockTick(Toolkit& tk) {
  BackgroundState& bg = tk.background;
  if (!bg.clockOn || --bg.clockCountdown > 0) return;
  bg.clockCountdown = kClockTicksPerUpdate;
  const std::string text = ClockText(machineTicks(*tk.machine), bg.clockFormat, bg.separatorShown);
  if (bg.clockFormat >= 2) bg.separatorShown = !bg.separatorShown;
  writeCells(tk, bg.clockRow, bg.clockColumn, text, bg.clockAttr);
}

void keyEvent(Toolkit& tk, bool keyStored) {
  BackgroundState& bg = tk.background;
  keyRepeatOnKey(bg.repeat, tk.machine->keyboard, keyStored);
  if (bg.indicatorAttr != 0 && (tk.machine->keyboard.flags & kLockBits) != bg.lastLocks) {
    drawIndicators(tk);
  }
}

}  // namespace

std::string ClockText(uint32_t ticks, int format, bool separator) {
  // Ticks to seconds as the timer counts them: 1327 / 12080 is 1 / 18.2065 halved, so the
  // last step rounds to the nearest second.
  const uint64_t seconds = (uint64_t{ticks} * 1327 / 12080 + 1) / 2;
  uint64_t hours = seconds / 3600;
  if (hours >= 24) hours = 0;  // a few ticks past 23:59:59 reach 24
  const unsigned minutes = static_cast<unsigned>(seconds / 60 % 60);
  const unsigned secs = static_cast<unsigned>(seconds % 60);
  const bool twelve = format == 1 || format == 3;
  unsigned h = static_cast<unsigned>(hours);
  if (twelve) h = h == 0 ? 12 : (h > 12 ? h - 12 : h);
  char text[40];  // room for any unsigned, though the values stay two digits
  if (format <= 1) {
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", h, minutes, secs);
  } else {
    std::snprintf(text, sizeof text, "%02u%c%02u", h, separator ? ':' : ' ', minutes);
  }
  if (twelve && text[0] == '0') text[0] = ' ';
  return text;
}

void InstallHooks(Toolkit& tk, const ToolkitParams& p) {
  BackgroundState& bg = tk.background;
  bg.indicatorRow = p.Row;
  bg.indicatorColumn = p.Column;
  bg.indicatorAttr = static_cast<uint8_t>(p.ClockAttr);
  keyRepeatSetting(bg.repeat, p.Param1);
  if (!bg.installed) {
    Machine& m = *tk.machine;
    bg.installed = true;
    // Behind the handlers already there, which run first, as a chained handler calls the one
    // before it first.
    bg.tickSubscription = subscribeTicks(m, [&tk] {
      clockTick(tk);
      keyRepeatOnTick(tk.background.repeat, tk.machine->keyboard);
    });
    bg.keySubscription =
        keyboardSubscribe(m.keyboard, [&tk](bool stored) { keyEvent(tk, stored); });
    // No handler of ours may outlive the program's end.
    m.exitHandlers.push_back([&tk] { RemoveHooks(tk); });
  }
  drawIndicators(tk);
}

void ClockOn(Toolkit& tk, const ToolkitParams& p) {
  BackgroundState& bg = tk.background;
  bg.clockRow = p.Row;
  bg.clockColumn = p.Column;
  bg.clockAttr = static_cast<uint8_t>(p.ClockAttr);
  bg.clockFormat = (p.Param1 >= 1 && p.Param1 <= 4) ? p.Param1 - 1 : 3;
  bg.clockCountdown = kClockTicksPerUpdate;
  bg.separatorShown = true;
  bg.clockOn = true;
}

void ClockOff(Toolkit& tk) { tk.background.clockOn = false; }

void ClockResume(Toolkit& tk) {
  tk.background.clockCountdown = kClockTicksPerUpdate;
  tk.background.clockOn = true;
}

void RemoveHooks(Toolkit& tk) {
  BackgroundState& bg = tk.background;
  bg.clockOn = false;
  bg.repeat.armed = false;
  bg.repeat.key = 0;
  if (!bg.installed) return;
  Machine& m = *tk.machine;
  unsubscribeTicks(m, bg.tickSubscription);
  keyboardUnsubscribe(m.keyboard, bg.keySubscription);
  bg.tickSubscription = 0;
  bg.keySubscription = 0;
  bg.installed = false;
}

}  // namespace sslog
