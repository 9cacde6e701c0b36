#pragma once
// One look at the keyboard and the mouse, without waiting, as the pick list polls them.
#include <cstdint>
#include <string>

#include "picklist/pick_layer.h"

namespace sslog {

// Fills the event fields of the block from a waiting key (taken out of the buffer and
// given as `key`: one character, or character 0 and the scan code for an extended key) or
// from a mouse button held down (ScanCode column, AsciiCode row). Keypad Enter reads as
// Enter and Alt with a digit as the digit key's scan code. `value` is the caller's word.
void GetKeyOrMouse(PickLayer& pl, ToolkitParams& p, std::string& key, int16_t value);

}  // namespace sslog
