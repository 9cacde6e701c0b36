#pragma once
// The background services, run from the timer tick and the keyboard event: the clock on
// the status line, the Cap, Num and Ins indicators, and held keys repeated at a fast rate.
#include <string>

#include "toolkit/toolkit.h"

namespace sslog {

// Subscribes the handlers to the machine's timer ticks and key events, behind those already
// there (once; a second call only takes the new settings), and draws the indicators. Row, Column:
// where the indicators stand; ClockAttr: their attribute, 0 for none; Param1: the repeat setting
// (4: every tick after a third of a second).
void InstallHooks(Toolkit& tk, const ToolkitParams& p);

// Places and starts the clock: Row, Column, ClockAttr, Param1 = format + 1 (outside 1..4:
// format 3). It is first drawn at the next update.
void ClockOn(Toolkit& tk, const ToolkitParams& p);

// Stops the clock; its last text stays until something covers it.
void ClockOff(Toolkit& tk);

// Starts the clock again where and as ClockOn last placed it; drawn at the next update.
void ClockResume(Toolkit& tk);

// Takes the handlers out again, leaving the other subscribers as they are; the clock and
// indicators stop.
void RemoveHooks(Toolkit& tk);

// The clock's text for a BIOS tick count since midnight: hh:mm:ss or hh:mm, in 12 hours
// for formats 1 and 3 (a leading zero shown as a blank); `separator` is the hh:mm one.
std::string ClockText(uint32_t ticks, int format, bool separator);

}  // namespace sslog
