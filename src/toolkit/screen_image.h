#pragma once
// Full-screen pictures stored as run-length coded character and attribute streams, and the
// routine that decodes one straight into video memory.
#include <cstddef>
#include <cstdint>

#include "toolkit/screen_image_state.h"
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

// What a picture's header says.
struct ImageHeader {
  int16_t row = 0;  // stored place, 1-based
  int16_t column = 0;
  int16_t width = 0;  // cells per row
  int16_t height = 0;
  bool colourTable = false;
};

struct DecodedImage {
  ImageHeader header;
  bool complete = false;  // the header (and its colour table) was all there
  int cells = 0;          // half the bytes the two streams produced
};

// Decodes the picture's streams into the work area (cell i at kFirstCellByte + 2i) and
// puts the attributes through its colour table; nothing goes to the screen. Cells that the
// streams do not reach keep what they held.
DecodedImage DecodeScreenImage(ScreenImageState& st, const ScreenImage& image);

// The character and attribute of decoded cell i (0-based), as the work area holds it.
inline uint8_t DecodedChar(const ScreenImageState& st, size_t i) {
  return st.cellBuffer[kFirstCellByte + 2 * i];
}
inline uint8_t DecodedAttr(const ScreenImageState& st, size_t i) {
  return st.cellBuffer[kFirstCellByte + 2 * i + 1];
}

}  // namespace sslog
