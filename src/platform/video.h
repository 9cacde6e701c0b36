#pragma once
// Text video memory and the hardware cursor, as the PC's colour or monochrome card has them.
#include <cstdint>
#include <vector>

namespace sslog {

struct Video {
  int rows = 25;
  int cols = 80;
  int mode = 3;               // BIOS video mode: 3 colour text, 7 monochrome text
  uint16_t segment = 0xB800;  // where the program believes text memory lies (B000h for mode 7)
  std::vector<uint8_t> mem = std::vector<uint8_t>(25 * 80 * 2, 0);  // character, attribute
  int cursorRow = 0;                                                // 0-based
  int cursorCol = 0;
  uint8_t cursorStart = 0x20;  // start scan line; bit 5 set hides the cursor, as on the card
  uint8_t cursorEnd = 0;
};

// Colour text (mode 3) or monochrome text (mode 7), with its memory segment; clears the cells.
void videoSetMode(Video& video, int mode);

// Offset of the cell (row, column), both 0-based, in `mem`: ((row * cols) + col) * 2.
inline int videoOffset(const Video& video, int row, int col) {
  return (row * video.cols + col) * 2;
}

void videoSetCursor(Video& video, int row, int col);
void videoSetCursorShape(Video& video, uint8_t start, uint8_t end);

// The card shows no cursor when bit 5 of the start line is set or the start lies below the end.
bool videoCursorVisible(const Video& video);

// A shape of three or more scan lines reads as a block, a thinner one as an underline.
bool videoCursorIsBlock(const Video& video);

}  // namespace sslog
