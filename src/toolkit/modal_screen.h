#pragma once
// One way in and out of a screen that covers the logging screen for a while (the section
// lists, help, the error screens, the dialogues): the rows it covers and the cursor are
// saved and the status clock stopped on the way in; on the way out all of it comes back
// and the key that closed the screen is cleared, so that the caller does not act on it.
#include <cstdint>

#include "toolkit/toolkit.h"

namespace sslog {

struct ModalScreen {
  int16_t handle = -1;  // the saved rows; -1 when they could not be saved
  // The parameter block's place and the hardware cursor as they were.
  int16_t row = 0;
  int16_t column = 0;
  int cursorRow = 0;
  int cursorCol = 0;
  uint8_t cursorStart = 0;
  uint8_t cursorEnd = 0;
  bool clockWasOn = false;
};

// Saves rows top..bottom across the whole width, the cursor and Row/Column; stops the
// clock. The screen itself is left as it is for the caller to draw on.
ModalScreen ModalOpen(Toolkit& tk, ToolkitParams& p, int16_t top, int16_t bottom);

// Puts the rows, the cursor and Row/Column back, starts the clock again where and as it
// ran, and sets AsciiCode to 0.
void ModalClose(Toolkit& tk, ToolkitParams& p, ModalScreen& modal);

}  // namespace sslog
