#pragma once
// What the background services keep between timer ticks and key events: the lock-key
// indicators, the status clock, key repeat, and their subscriptions to the machine's ticks
// and key events.
#include <cstdint>

#include "platform/subscribers.h"
#include "toolkit/key_repeat.h"

namespace sslog {

// Timer ticks between two updates of the clock (about one a second).
constexpr int kClockTicksPerUpdate = 18;

struct BackgroundState {
  bool installed = false;
  // Lock-key indicators: "Cap", "Num" and "Ins" at column, column + 4, column + 8.
  int16_t indicatorRow = 0;
  int16_t indicatorColumn = 0;
  uint8_t indicatorAttr = 0;  // 0: no indicators
  int lastLocks = -1;         // lock bits (4..7 of the shift flags) last shown; -1 none yet
  // The clock.
  int16_t clockRow = 0;
  int16_t clockColumn = 0;
  uint8_t clockAttr = 0;
  int clockFormat = 3;  // 0 hh:mm:ss, 1 the same in 12 hours, 2 hh:mm, 3 hh:mm in 12 hours
  bool clockOn = false;
  int clockCountdown = kClockTicksPerUpdate;
  bool separatorShown = true;  // formats 2 and 3 blink the separator at each update
  // The held key and the repeat setting of InstallHooks.
  KeyRepeat repeat;
  // Our place among the machine's tick and key-event subscribers, behind the handlers that
  // were there before (those run first); taken out by RemoveHooks.
  SubscriberId tickSubscription = 0;
  SubscriberId keySubscription = 0;
};

}  // namespace sslog
