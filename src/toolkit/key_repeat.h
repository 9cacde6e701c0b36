#pragma once
// Key repeat at the toolkit's own fast rate: the key last stored is remembered on the
// keyboard event and put into the buffer again on the timer ticks while it is held.
#include <cstdint>

#include "platform/keyboard.h"

namespace sslog {

// Ticks from a key's press to its first repeat, less one.
constexpr int kRepeatStartDelay = 5;

struct KeyRepeat {
  uint16_t key = 0;   // the key word last stored; 0 once it is forgotten
  bool armed = false;
  int delay = 0;      // ticks still to wait before the first repeat
  int countdown = 0;  // ticks still to wait before the next repeat
  // The setting: ticks left out between two repeats, and copies put at each.
  int divider = 0;
  int copies = 1;
};

// The setting from Param1: up to 4, a repeat every (4 - Param1) + 1 ticks, one copy; above,
// every tick, Param1 - 3 copies.
void keyRepeatSetting(KeyRepeat& r, int param1);

// After a key event the keyboard has stored (or not): remembers a new key, takes the
// keyboard's own repeat of the remembered one back out, forgets on a release.
void keyRepeatOnKey(KeyRepeat& r, Keyboard& kb, bool keyStored);

// On a timer tick: the remembered key put into an empty buffer once it is due.
void keyRepeatOnTick(KeyRepeat& r, Keyboard& kb);

}  // namespace sslog
