#include "core/multipliers.h"

#include <algorithm>
#include <string>

#include "airtime/air_time.h"
#include "core/contest_file.h"
#include "core/message_line.h"
#include "core/plain_screen.h"
#include "core/section_table.h"
#include "core/store_access.h"

namespace sslog {

int32_t findDupe(Logger& lg) { return findDupe(lg.contest, lg.record); }

void checkNewMultiplier(Logger& lg) {
  showMessage(lg, kMsgOneMoment);
  showNewMultiplier(lg, numberNewContact(lg.contest));
}

void renumberMultipliers(Logger& lg, int messageFlag) {
  if (messageFlag != 0) showMessage(lg, kMsgOneMoment);
  showStoreMiss(lg, renumberContacts(lg.contest));
}

ContestSave saveContest(Logger& lg) {
  const LogSave save = saveLog(logOf(lg));
  // What the operator sees, in the order it happened: the renumbering, then the write.
  showMessage(lg, kMsgOneMoment);
  showStoreMiss(lg, save.renumbered);
  showMessage(lg, kMsgWritingData);
  ContestSave saved;
  saved.log = showLogWrite(lg, save.written, "writing", true);
  // A log that could not be written keeps the program going, and the end is asked for
  // again later; the run's air time must be counted only once, by the end that succeeds.
  if (!saved.log.ok()) return saved;
  saved.airTime = saveAirTime(lg.contest.airTime, *lg.tk->machine);
  if (!saved.airTime.ok()) {
    showErrorScreen(lg, "Error writing " + lg.contest.airTime.file + ": " + saved.airTime.message);
  }
  return saved;
}

SortResult sortWorkedSections(Logger& lg) {
  const int last =
      std::min<int>(lg.contest.multCount, static_cast<int>(lg.contest.workedSections.items.size()));
  if (last < 2) return {};
  return sortSectionList(lg, lg.contest.workedSections, 1, static_cast<int16_t>(last));
}

}  // namespace sslog
