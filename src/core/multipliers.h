#pragma once
// Dupes and multipliers as the logging screens use them, and the full save at the end: the
// contact log's own calls (contact_log.h), with the message and the error screen each one
// shows.
#include <cstdint>

#include "core/contact_log.h"
#include "core/contest_data.h"
#include "core/section_table.h"
#include "platform/files.h"

namespace sslog {

// The first logged contact (1..qsoCount) whose call equals the record buffer's call,
// letters compared without case; 0 when there is none.
int32_t findDupe(Logger& lg);

// Numbers contact qsoCount in the store when its section is new, and adds it to
// workedSections (kept sorted), after "One Moment Please..."; a store failure is shown.
void checkNewMultiplier(Logger& lg);

// Recounts multCount, every record's multNumber and workedSections (record order) from the
// whole store; messageFlag nonzero shows "One Moment Please..." first. The first contact
// the store cannot give is shown.
void renumberMultipliers(Logger& lg, int messageFlag);

// What the full save at the end got done; its failures have been shown to the operator.
struct ContestSave {
  FileResult log;      // every contact rewritten to ss.dat
  FileResult airTime;  // airtime.dat, tried only once the log is written
  bool ok() const { return log.ok() && airTime.ok(); }
};

// Renumbers, then rewrites every contact to ss.dat and, when that succeeded, saves the air
// time.
ContestSave saveContest(Logger& lg);

// workedSections 1..multCount in ascending order, through the section lists' sort.
SortResult sortWorkedSections(Logger& lg);

}  // namespace sslog
