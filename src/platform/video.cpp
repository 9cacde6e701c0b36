/*
 * Changes a caller's Video in place: setting a mode blanks the cells but leaves cursor position
 * and shape alone.
 */
#include "platform/video.h"

#include <algorithm>

namespace sslog {

void videoSetMode(Video& video, int mode) {
  video.mode = mode;
  video.segment = mode == 7 ? 0xB000 : 0xB800;
  // Sized from the current rows and cols, so set those first.
  video.mem.assign(static_cast<size_t>(video.rows * video.cols * 2), 0);
  for (size_t i = 0; i < video.mem.size(); i += 2) {
    video.mem[i] = ' ';
    video.mem[i + 1] = 0x07;
  }
}

void videoSetCursor(Video& video, int row, int col) {
  // With 25 rows, row 30 becomes 24 and -1 becomes 0.
  video.cursorRow = std::clamp(row, 0, video.rows - 1);
  video.cursorCol = std::clamp(col, 0, video.cols - 1);
}

void videoSetCursorShape(Video& video, uint8_t start, uint8_t end) {
  video.cursorStart = start;
  video.cursorEnd = end;
}

bool videoCursorVisible(const Video& video) {
  // Start 6, end 7 shows; start 0x26 hides whatever the end.
  return (video.cursorStart & 0x20) == 0 && video.cursorStart <= video.cursorEnd;
}

bool videoCursorIsBlock(const Video& video) { return video.cursorEnd - video.cursorStart >= 3; }

}  // namespace sslog
