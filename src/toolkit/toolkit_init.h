#pragma once
// The toolkit's start: the machine probed, the parameter block's start values in the
// display's colour set, the editor's cursor shapes, and the mouse kept on the screen.
#include <cstdint>
#include <functional>

#include "toolkit/toolkit.h"

namespace sslog {

// The mouse driver as the start reaches it. The driver lives above the toolkit (the pick
// layer's mouse layer), so its start hands these in.
struct ToolkitMouse {
  // The driver reset: its buttons, 0 for no mouse.
  std::function<int16_t()> reset;
  // The pointer held in the block's rectangle (Row, Column, BottomRow, RightColumn).
  std::function<void(const ToolkitParams&)> keepInRectangle;
};

// Sets the start values; a failed probe ends the program at once with exit code 0. With a
// mouse, the pointer is kept on the whole screen.
void ToolkitInit(Toolkit& tk, ToolkitParams& p, const ToolkitMouse& mouse);

}  // namespace sslog
