#include "toolkit/text_output.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace sslog {
namespace {

// Byte offset of the cell (row, column), both 1-based, by the linear layout of text
// memory: a column past the line's end lands in the next line, as on the card. The result
// may lie outside `mem`; every writer checks it.
int cellOffset(const Video& video, int row, int column) {
  return videoOffset(video, row - 1, column - 1);
}

bool inMemory(const Video& video, int offset) {
  return offset >= 0 && offset + 1 < static_cast<int>(video.mem.size());
}

uint8_t lowByte(int16_t word) { return static_cast<uint8_t>(word & 0xFF); }

// One cell: the character, and the attribute unless `keepAttr`. Cells outside video
// memory are dropped, so no caller can write beyond it.
void putCell(Video& video, int offset, uint8_t ch, uint8_t attr, bool keepAttr) {
  if (!inMemory(video, offset)) return;
  video.mem[static_cast<size_t>(offset)] = ch;
  if (!keepAttr) video.mem[static_cast<size_t>(offset) + 1] = attr;
}

void putAttr(Video& video, int offset, uint8_t attr) {
  if (inMemory(video, offset)) video.mem[static_cast<size_t>(offset) + 1] = attr;
}

// The eight frame characters in the order the table lists them.
enum FramePart { kTopLeft, kTopRight, kBottomLeft, kBottomRight, kTop, kLeft, kBottom, kRight };
using FrameChars = std::array<uint8_t, 8>;

constexpr std::array<FrameChars, 8> kFrameStyles{{
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20},  // 0: no visible frame, only blanks
    {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3, 0xC4, 0xB3},  // 1: single line
    {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA, 0xCD, 0xBA},  // 2: double line
    {0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3, 0xCD, 0xB3},  // 3: double across, single down
    {0xD6, 0xB7, 0xD3, 0xBD, 0xC4, 0xBA, 0xC4, 0xBA},  // 4: single across, double down
    {0xDB, 0xDB, 0xDB, 0xDB, 0xDF, 0xDD, 0xDC, 0xDE},  // 5: solid corners, half-block edges
    {0xDC, 0xDC, 0xDF, 0xDF, 0xDC, 0xDD, 0xDF, 0xDE},  // 6: thin half-block frame
    {0xDB, 0xDB, 0xDB, 0xDB, 0xDF, 0xDB, 0xDC, 0xDB},  // 7: solid sides, half-block top/bottom
}};

// Styles past the table (and negative ones) draw the whole frame in one character, the
// style's low byte, so a caller can frame a box in any glyph.
FrameChars frameChars(int16_t style) {
  if (style >= 0 && style < static_cast<int>(kFrameStyles.size())) {
    return kFrameStyles[static_cast<size_t>(style)];
  }
  FrameChars all{};
  all.fill(lowByte(style));
  return all;
}

struct Rect {
  int top, left, bottom, right;  // 1-based, inclusive
};

// A run of repeated cells along a row. A count beyond the screen's width (or below zero)
// is a broken box, and writing it would smear across the screen, so it is left out.
void putRun(Video& video, const ToolkitParams& p, int row, int column, int count, uint8_t ch,
            uint8_t attr) {
  if (count < 0 || count > p.ScreenColumns) return;
  const int start = cellOffset(video, row, column);
  for (int i = 0; i < count; ++i) putCell(video, start + 2 * i, ch, attr, false);
}

// One row of the frame: its left cell, the inner run, and its right cell when the box is
// wider than one column. `fillInner` false leaves the inner cells as they are.
void putFrameRow(Video& video, const ToolkitParams& p, const Rect& box, int row, uint8_t left,
                 uint8_t inner, uint8_t right, uint8_t innerAttr, bool fillInner) {
  const uint8_t frameAttr = lowByte(p.FrameAttr);
  putCell(video, cellOffset(video, row, box.left), left, frameAttr, false);
  if (box.right == box.left) return;
  if (fillInner) putRun(video, p, row, box.left + 1, box.right - box.left - 1, inner, innerAttr);
  putCell(video, cellOffset(video, row, box.right), right, frameAttr, false);
}

// Darkens a strip's cells, characters kept; a strip not wholly on the screen is left out.
void shadeStrip(Video& video, const ToolkitParams& p, const Rect& strip) {
  if (strip.top < 1 || strip.left < 1) return;
  if (strip.bottom > p.ScreenRows || strip.right > p.ScreenColumns) return;
  const uint8_t attr = lowByte(p.ShadowAttr);
  for (int row = strip.top; row <= strip.bottom; ++row) {
    for (int column = strip.left; column <= strip.right; ++column) {
      putAttr(video, cellOffset(video, row, column), attr);
    }
  }
}

// The shadow: a strip along the bottom (or top) edge shifted sideways, and one along the
// right (or left) edge shifted up or down, so the box seems to float above the screen.
void drawShadow(Video& video, const ToolkitParams& p, const Rect& box) {
  if (p.ShadowAttr == 0 || p.ShadowPosition < 0 || p.ShadowPosition > 3) return;
  if (box.right == box.left) return;  // a one-column box casts no shadow
  const int width = std::max<int>(p.ShadowWidth, 0);
  const int height = std::max<int>(p.ShadowHeight, 0);
  const bool toRight = p.ShadowPosition == 0 || p.ShadowPosition == 2;
  const bool below = p.ShadowPosition == 0 || p.ShadowPosition == 1;
  const int shiftColumns = toRight ? width : -width;
  const int shiftRows = below ? height : -height;
  if (height > 0) {
    const Rect strip = below ? Rect{box.bottom + 1, box.left + shiftColumns, box.bottom + height,
                                    box.right + shiftColumns}
                             : Rect{box.top - height, box.left + shiftColumns, box.top - 1,
                                    box.right + shiftColumns};
    if (strip.top < 1) return;  // a box at the top edge gets no shadow at all
    shadeStrip(video, p, strip);
  }
  if (width > 0 && box.bottom > box.top) {
    const Rect strip =
        toRight
            ? Rect{box.top + shiftRows, box.right + 1, box.bottom + shiftRows, box.right + width}
            : Rect{box.top + shiftRows, box.left - width, box.bottom + shiftRows, box.left - 1};
    shadeStrip(video, p, strip);
  }
}

}  // namespace

void PrintAt(Toolkit& tk, const std::string& text, ToolkitParams& p) {
  tk.ToolkitError = 0;
  Video& video = tk.machine->video;
  const bool keepAttr = p.TextAttr == 0;
  const uint8_t attr = lowByte(p.TextAttr);
  int offset = cellOffset(video, p.Row, p.Column);
  for (const char ch : text) {
    // Beyond the last cell there is nothing more to print on.
    if (offset + 1 >= static_cast<int>(video.mem.size())) break;
    putCell(video, offset, static_cast<uint8_t>(ch), attr, keepAttr);
    offset += 2;
  }
}

void DrawBox(Toolkit& tk, ToolkitParams& p) {
  tk.ToolkitError = 0;
  const Rect box{p.Row, p.Column, p.BottomRow, p.RightColumn};
  // A box turned inside out has no frame to draw.
  if (box.bottom < box.top || box.right < box.left) return;
  Video& video = tk.machine->video;
  const FrameChars f = frameChars(p.FrameStyle);
  const uint8_t frameAttr = lowByte(p.FrameAttr);
  putFrameRow(video, p, box, box.top, f[kTopLeft], f[kTop], f[kTopRight], frameAttr, true);
  for (int row = box.top + 1; row < box.bottom; ++row) {
    putFrameRow(video, p, box, row, f[kLeft], ' ', f[kRight], lowByte(p.TextAttr), p.TextAttr != 0);
  }
  if (box.bottom > box.top) {
    putFrameRow(video, p, box, box.bottom, f[kBottomLeft], f[kBottom], f[kBottomRight], frameAttr,
                true);
  }
  drawShadow(video, p, box);
}

std::string ReadScreenText(Toolkit& tk, ToolkitParams& p) {
  tk.ToolkitError = 0;
  const Video& video = tk.machine->video;
  const int mode = p.Param1;
  if (mode < 0 || mode > 2) {
    tk.ToolkitError = -1;  // no such way of reading
    return {};
  }
  const int bytesPerCell = mode == 0 ? 2 : 1;
  constexpr int kMaxBytes = 1024;
  int cells = std::max<int>(p.Length, 0);
  if (cells * bytesPerCell > kMaxBytes) {
    cells = kMaxBytes / bytesPerCell;
    tk.ToolkitError = -1;
  }
  std::string out;
  out.reserve(static_cast<size_t>(cells * bytesPerCell));
  const int start = cellOffset(video, p.Row, p.Column);
  for (int i = 0; i < cells; ++i) {
    const int offset = start + 2 * i;
    if (offset + 1 >= static_cast<int>(video.mem.size())) break;
    if (offset < 0) continue;  // cells before the start of memory hold nothing to read
    const size_t at = static_cast<size_t>(offset);
    if (mode != 2) out += static_cast<char>(video.mem[at]);
    if (mode != 1) out += static_cast<char>(video.mem[at + 1]);
  }
  return out;
}

namespace {

// The byte of one cell on the screen (0 character, 1 attribute); 0 off the screen.
int screenByte(const Toolkit& tk, int row, int column, int which) {
  const Video& video = tk.machine->video;
  if (row < 1 || row > video.rows || column < 1 || column > video.cols) return 0;
  const int offset = cellOffset(video, row, column) + which;
  if (offset < 0 || offset >= static_cast<int>(video.mem.size())) return 0;
  return video.mem[static_cast<size_t>(offset)];
}

}  // namespace

int ReadScreenCell(Toolkit& tk, int row, int column) { return screenByte(tk, row, column, 0); }

int ReadScreenAttr(Toolkit& tk, int row, int column) { return screenByte(tk, row, column, 1); }

}  // namespace sslog
