#pragma once
// Text straight into video memory: printing, boxes, reading cells back.
#include <cstdint>
#include <string>

#include "toolkit/toolkit.h"

namespace sslog {

// The PC text attribute of a foreground and a background colour.
constexpr int16_t colorAttr(int fg, int bg) { return static_cast<int16_t>(fg + 16 * bg); }

// Prints at Row, Column in TextAttr (0: characters only, the attributes stay), going on
// across the end of a line into the next. The cursor does not move.
void PrintAt(Toolkit& tk, const std::string& text, ToolkitParams& p);

// A frame of FrameStyle in FrameAttr around Row..BottomRow x Column..RightColumn, the
// inside cleared in TextAttr (unless 0), and the shadow the shadow fields describe.
void DrawBox(Toolkit& tk, ToolkitParams& p);

// Length cells from Row, Column: Param1 0 character and attribute bytes, 1 characters,
// 2 attributes. At most 1024 bytes (error word -1 when cut).
std::string ReadScreenText(Toolkit& tk, ToolkitParams& p);

// The character code, or the attribute, of one cell (1-based), 0..255.
int ReadScreenCell(Toolkit& tk, int row, int column);
int ReadScreenAttr(Toolkit& tk, int row, int column);

}  // namespace sslog
