#pragma once
// Screen rectangles taken away and put back, in blocks with a signed header.
#include <cstdint>

#include "toolkit/toolkit.h"

namespace sslog {

// Saves Row..BottomRow x Column..RightColumn (widened by the shadow when it still fits).
// Returns the block's handle and sets SaveSegment, SaveOffset, ResultSize; -1 on failure
// (error word -1 bad rectangle, 8 no memory or no free slot).
int16_t SaveRect(Toolkit& tk, ToolkitParams& p);

// Puts the block at SaveSegment:SaveOffset back (at Param3, Param4 when Param2 is nonzero);
// Param1 0 frees the block. 0, -1 (no signature) or -2 (target leaves the screen).
int16_t RestoreRect(Toolkit& tk, ToolkitParams& p);

}  // namespace sslog
