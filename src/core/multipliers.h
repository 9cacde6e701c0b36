#pragma once
// Dupes and multipliers over the contact store, and the full save at the end.
#include <cstdint>

#include "core/contest_data.h"
#include "platform/files.h"

namespace sslog {

// The first logged contact (1..qsoCount) whose call equals the record buffer's call,
// letters compared without case; 0 when there is none.
int32_t findDupe(Logger& lg);

// Numbers contact qsoCount in the store when its section is new, and adds it to
// workedSections (kept sorted).
void checkNewMultiplier(Logger& lg);

// Recounts multCount, every record's multNumber and workedSections (record order) from the
// whole store; messageFlag nonzero shows "One Moment Please..." first.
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

// workedSections 1..multCount in ascending order, as every reader shows them.
void sortWorkedSections(Logger& lg);

// 2 x qsoCount x multCount, in 32 bits.
int32_t contestScore(const ContestData& c);

}  // namespace sslog
