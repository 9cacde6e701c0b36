#pragma once
// The diffing renderer: keeps the last frame sent and writes only what changed.
#include <cstdint>
#include <string>
#include <vector>

namespace sslog {

enum class CursorStyle : uint8_t { Underline, Block };

// One frame as the terminal should show it: character and attribute bytes per cell
// (code page 437 character, PC attribute), row by row, and the cursor.
struct Frame {
  int rows = 25;
  int cols = 80;
  std::vector<uint8_t> cells;  // rows * cols * 2 bytes: character, attribute
  int cursorRow = 0;           // 0-based
  int cursorCol = 0;
  bool cursorVisible = false;
  CursorStyle cursorStyle = CursorStyle::Underline;
};

struct RenderOptions {
  bool truecolor = false;   // exact VGA palette through 38;2 / 48;2
  bool monochrome = false;  // no colours: intensity, underline, reverse as a monochrome card shows
  bool syncOutput = false;  // the terminal answered that it has synchronized output (?2026)
  // The terminal's size, when it is larger than the frame (0: as the frame). The cells
  // outside the frame are the terminal's own.
  int termRows = 0;
  int termCols = 0;
};

struct RendererState {
  bool valid = false;  // false: the terminal's contents are unknown, next frame repaints all
  Frame last;          // what the terminal shows now
  // What the terminal's own cursor and pen are known to be after the last write.
  int termRow = -1, termCol = -1;
  int pen = -1;  // the current SGR state: the attribute (in monochrome, the renderer's own
                 // bold/underline/reverse/blink bits), -1 unknown
  bool termCursorVisible = false;
  int termCursorStyle = -1;  // CursorStyle as an int, -1 unknown
  // The colour mode the terminal's contents were drawn in: a change of it repaints all.
  bool drawnMonochrome = false;
  bool drawnTruecolor = false;
  int drawnTermRows = 0, drawnTermCols = 0;  // the terminal's size it was drawn for
};

// The bytes that turn what the terminal shows into `next`; updates the state.
// Only the changed runs are written; no byte of a cell reaches the terminal as a control.
// The state trusts its cursor and pen: whoever writes anything else to the terminal that
// moves the cursor or changes the pen sets termRow/termCol/pen to -1 (or invalidates).
// A frame whose cells do not hold rows * cols * 2 bytes is refused: nothing is written.
std::string renderFrame(RendererState& state, const Frame& next, const RenderOptions& options);

// Forget what the terminal shows: the next frame is a full repaint (after resize, SIGCONT).
void rendererInvalidate(RendererState& state);

}  // namespace sslog
