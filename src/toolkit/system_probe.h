#pragma once
// What the program learns of the machine at start: DOS version, memory, video adapter and
// mouse, as the toolkit's probe answers them into the parameter block.
#include <cstdint>

#include "toolkit/toolkit.h"

namespace sslog {

// Fills DosMajor/DosMinor, Param1 (video memory KB), Param2 (conventional KB), Param3
// (extended KB), Param4 (expanded KB), AdapterFlags, ScreenRows, ScreenColumns, VideoMode,
// VideoSegment, SnowCheck, MouseButtons and MouseState. The error word ends as 0.
void SystemProbe(Toolkit& tk, ToolkitParams& p);

// Free expanded memory in 16 KB pages; -1 (error word -1) when the machine gives no
// memory figure at all, as with no expanded memory manager loaded.
int EmsFreePages(Toolkit& tk);

// The adapter bits read here: bit 7 the equipment word says colour, bit 4 a VGA display,
// bit 3 a monochrome EGA, bits 2..5 together the displays better than a CGA, bit 0 a CGA.
constexpr int16_t kAdapterColour = 0x80;
constexpr int16_t kAdapterVga = 0x10;
constexpr int16_t kAdapterCga = 0x01;

// -1 when the flags describe a plain CGA, whose memory shows snow unless written during
// the retrace; 0 for any other adapter.
int16_t SnowCheckFor(int16_t adapterFlags);

}  // namespace sslog
