#pragma once
// A scroll bar on one side of a box frame: arrows, a trough and a thumb, moved with the
// mouse.
#include <cstdint>

#include "picklist/pick_layer.h"

namespace sslog {

// Which side the bar lies on.
constexpr int16_t kBarTop = 0;
constexpr int16_t kBarBottom = 1;
constexpr int16_t kBarLeft = 2;
constexpr int16_t kBarRight = 3;

// Draws the bar of `kind` on the frame of Row..BottomRow x Column..RightColumn with the
// thumb for `position` of `total` (a total below 1 becomes 1). A negative position only
// draws; otherwise, with a button down, follows the mouse until it is released and writes
// the new position back. MouseState then tells the last arrow step: -1, +1 or 0.
void ScrollBar(PickLayer& pl, ToolkitParams& p, int16_t kind, int16_t& total,
               int16_t& position);

}  // namespace sslog
