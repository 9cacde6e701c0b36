#pragma once
// The toolkit's own state: the machine it draws on, the error word every service sets,
// the sound switch, the table of saved screen rectangles, the picture display's state and
// the background services' state.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/machine.h"
#include "toolkit/background_state.h"
#include "toolkit/screen_image_state.h"
#include "toolkit/store_table.h"
#include "toolkit/toolkit_params.h"

namespace sslog {

// At most this many saved rectangles exist at once.
constexpr int kSavedBlockSlots = 50;

struct SavedBlockTable {
  // One block of memory a slot; empty = free. The handle of slot i is kSavedBlockBase + i.
  std::array<std::vector<uint8_t>, kSavedBlockSlots> blocks;
};

// Handles of saved blocks are paragraph-like numbers well away from 0 and -1.
constexpr int16_t kSavedBlockBase = 0x2000;

struct Toolkit {
  Machine* machine = nullptr;
  int16_t ToolkitError = 0;  // 0 = the last service succeeded
  bool soundOn = false;      // the toolkit's sound switch stays off for the whole run
  SavedBlockTable saved;
  StoreTable stores;            // the arrays in paged memory of the toolkit's services
  ScreenImageState imageState;  // the pictures' work area and settings
  BackgroundState background;   // the status clock and the lock-key indicators
};

// A toolkit bound to the machine; its clean-up (freeing every saved block and array) is
// registered to run at program end.
void ToolkitAttach(Toolkit& tk, Machine& m);

// The short error tone of the field editor: silent while the sound switch is off.
void Beep(Toolkit& tk);

}  // namespace sslog
