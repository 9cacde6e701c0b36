#pragma once
// Row 5's totals and the panel of the seven newest contacts above the entry box.
#include <string>

#include "core/contest_data.h"

namespace sslog {

// Date, QSOs, score (computed and kept in ContestData), Mults and Max at their columns in
// yellow on red; Row is left 5 and TextAttr so. The time is the background clock's.
void drawStatusLine(Logger& lg);

// The newest contacts, newest on row 14, one a row up to row 8, in light green on blue;
// the record buffer is left holding the oldest one shown.
void drawRecentPanel(Logger& lg);

// A number in the last `width` characters of blanks and its text with its sign position
// ("   12" for 12 in 5); a longer number loses its leading digits.
std::string rightJustified(int64_t value, int width);

// A contact as the panel shows it: its fields at their full widths, 75 characters.
std::string recentLine(const ContactRecord& r);

}  // namespace sslog
