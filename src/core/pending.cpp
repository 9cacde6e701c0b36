/*
 * Sets the shared parameter block's start values; the other services are empty bodies, with
 * airMinutes giving 0.
 */
#include "core/pending.h"

#include "toolkit/system_probe.h"

namespace sslog {

void ToolkitInit(Logger& lg) {
  ToolkitParams& p = lg.params;
  SystemProbe(*lg.tk, p);
  p.TabWidth = 8;
  // Colour text memory has an 8-line cell, monochrome a 14-line one.
  const bool colour = static_cast<uint16_t>(p.VideoSegment) == 0xB800;
  // Scan lines count from 0: the normal cursor is the cell's bottom two, 6-7 or 12-13, and
  // insert's starts higher, at 4 or 5.
  p.CursorTopNormal = colour ? 6 : 12;
  p.CursorBottomNormal = colour ? 7 : 13;
  p.CursorTopInsert = colour ? 4 : 5;
  p.CursorBottomInsert = colour ? 7 : 13;
}

void InstallHooks(Logger&) {}
void ClockOn(Logger&) {}
void ClockOff(Logger&) {}
void setUtcClock(Logger&) {}
void loadAirTime(Logger&) {}
void saveAirTime(Logger&) {}
void drawAirTimeLine(Logger&) {}
int32_t airMinutes(Logger&) { return 0; }
void drawStatusLine(Logger&) {}
void drawRecentPanel(Logger&) {}
void showHelp(Logger&) {}
void writeLogSheet(Logger&, int32_t) {}

}  // namespace sslog
