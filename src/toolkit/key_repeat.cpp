#include "toolkit/key_repeat.h"

namespace sslog {
namespace {

// The grey keys of the enhanced keyboard give character E0h where the others give 0: the
// same key either way.
uint16_t keyIdentity(uint16_t word) {
  return keyChar(word) == 0xE0 ? keyWord(keyScan(word), 0) : word;
}

}  // namespace

void keyRepeatSetting(KeyRepeat& r, int param1) {
  r.divider = param1 <= 4 ? 4 - param1 : 0;
  r.copies = param1 <= 4 ? 1 : param1 - 3;
}

void keyRepeatOnKey(KeyRepeat& r, Keyboard& kb, bool keyStored) {
  r.armed = false;
  const std::optional<uint16_t> newest = keyboardNewest(kb);
  // A release, a modifier alone or a key the buffer had no room for: repeating stops.
  // Where the terminal tells no releases, a held key would never stop: its own repeat is
  // left alone instead.
  if (!kb.releasesReported || !keyStored || !newest) {
    r.key = 0;
    return;
  }
  if (r.key != 0 && keyIdentity(*newest) == keyIdentity(r.key)) {
    keyboardTakeBack(kb);  // the terminal's repeat: ours takes its place
  } else {
    r.key = *newest;
    r.delay = kRepeatStartDelay;
    r.countdown = r.divider;
  }
  r.armed = true;
}

void keyRepeatOnTick(KeyRepeat& r, Keyboard& kb) {
  if (!r.armed || r.key == 0) return;
  if (r.delay > 0) {
    --r.delay;
    return;
  }
  if (r.countdown > 0) {
    --r.countdown;
    return;
  }
  // Keys not yet read come first: the held key waits, due, until the buffer is empty.
  if (kb.count != 0) return;
  for (int i = 0; i < r.copies; ++i) keyboardPut(kb, r.key);
  r.countdown = r.divider;
}

}  // namespace sslog
