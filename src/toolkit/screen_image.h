#pragma once
// Full-screen pictures stored as run-length coded character and attribute streams, and the
// routine that decodes one straight into video memory.
#include <cstddef>
#include <cstdint>

#include "toolkit/toolkit.h"

namespace sslog {

// One stored picture: a header, an optional colour table, the character stream and the
// attribute stream, as constant bytes.
struct ScreenImage {
  const uint8_t* bytes = nullptr;
  size_t size = 0;
};

// Shows the picture with its top-left cell at row, column (1-based); 0 takes the row or
// column stored in the picture. The cursor does not move.
void ShowScreenImage(Toolkit& tk, const ScreenImage& image, int16_t row, int16_t column);

}  // namespace sslog
