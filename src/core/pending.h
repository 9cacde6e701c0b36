#pragma once
// Services the logger is still waiting for, under the names they will have. Each does
// nothing yet, or the least the running program needs; the start-up and the main loop
// already call them in their places.
#include <cstdint>

#include "core/contest_data.h"

namespace sslog {

// The toolkit's start values: for now the machine probe and the editor's cursor shapes.
void ToolkitInit(Logger& lg);

// The background clock, lock-key indicators and key repeat.
void InstallHooks(Logger& lg);
void ClockOn(Logger& lg);
void ClockOff(Logger& lg);

// The UTC clock dialogue of a new contest.
void setUtcClock(Logger& lg);

// Air time.
void loadAirTime(Logger& lg);
void saveAirTime(Logger& lg);
void drawAirTimeLine(Logger& lg);
int32_t airMinutes(Logger& lg);

// Status line and recent-contacts panel.
void drawStatusLine(Logger& lg);
void drawRecentPanel(Logger& lg);

// Help and the log sheet.
void showHelp(Logger& lg);
void writeLogSheet(Logger& lg, int32_t airMinutes);

}  // namespace sslog
