#pragma once
// The three section screens of F2, F3 and F7. Each takes one key, leaves the screen as it
// found it and sets AsciiCode to 0, so the main loop does not act on that key.
#include "core/contest_data.h"
#include "core/section_table.h"

namespace sslog {

SortResult showMultsWorked(Logger& lg);    // F2: the sections worked, sorted, on rows 8..
SortResult showMultsNeeded(Logger& lg);    // F3: the sections still missing
void showSectionScreen(Logger& lg);  // F7: the full list with the sections' names

}  // namespace sslog
