#pragma once
// The dialogue of a new contest that asks for the UTC date and time and sets the program
// clock to them (never the host's clock), kept beside the log for the contest's later runs.
#include "toolkit/toolkit.h"

namespace sslog {

// Covers the whole screen, asks for the date (mm-dd-yy) and the time (hhmm) until ESC
// leaves the time field with both complete and both a real date and time (the free rows
// say why one is not), sets the clock and keeps its offset in ss.clock for the next runs,
// shows the reminder for 5 seconds (that the computer's clock was not changed, and whether
// the logger's is kept; a key ends it and is taken, so it does not reach the logging
// screen) and puts the screen back. AsciiCode is left 0.
void setUtcClock(Toolkit& tk, ToolkitParams& p);

}  // namespace sslog
