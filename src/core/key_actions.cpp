#include "core/key_actions.h"

#include <string>

#include "airtime/air_time.h"
#include "core/bands.h"
#include "core/contact_log.h"
#include "core/contest_file.h"
#include "core/entry_form.h"
#include "core/log_sheet.h"
#include "core/message_line.h"
#include "core/multipliers.h"
#include "core/pick_contact.h"
#include "core/plain_screen.h"
#include "core/record_columns.h"
#include "core/stamps.h"
#include "core/store_access.h"
#include "platform/files.h"
#include "platform/key_codes.h"
#include "toolkit/background.h"
#include "toolkit/edit_field.h"
#include "toolkit/text_output.h"

namespace sslog {
namespace {

// Back into the store and the file when the form ended with F1, renumbered first when
// asked: the store's failures, "One Moment Please..." before the renumbering's, and the
// file's, each as it came.
void keepEdit(Logger& lg, int32_t n, bool renumber) {
  if (lg.params.ScanCode != kScanF1) return;
  const ContactReplace done = replaceContact(logOf(lg), n, lg.record, renumber);
  showPutFailure(lg, done.stored);
  if (renumber) {
    showMessage(lg, kMsgOneMoment);
    showStoreMiss(lg, done.renumbered);
  }
  showRecordWrite(lg, done.written, n);
}

// The message F1 shows for each field left empty, by field number.
constexpr int kEmptyFieldMessage[] = {
    0,  // (leave the form)
    kMsgEmptyCall,
    kMsgEmptyHisNumber,
    kMsgEmptyPrec,
    kMsgEmptyCheck,
    kMsgEmptySection,
};

// Nothing typed is lost to F1 on an incomplete entry: the tone and the field named, and
// the form back with the cursor in that field.
void refuseIncomplete(Logger& lg, int field) {
  showMessage(lg, kEmptyFieldMessage[field]);
  keepEntry(lg);
  lg.entry.field = field;
  lg.entry.holdMessage = true;
}

// The sheet's full name for the operator, or its end when that does not fit the message
// line beside the words before it.
std::string shownSheetName(size_t room) {
  const std::string name = pathHere(kLogSheetFile);
  if (name.size() <= room) return name;
  const std::string cut = "...";
  return cut + name.substr(name.size() - (room - cut.size()));
}

}  // namespace

void logContact(Logger& lg) {
  const int empty = firstEmptyField(lg);
  if (empty != kLeaveForm) {
    refuseIncomplete(lg, empty);
    return;
  }
  showMessage(lg, kMsgUpdating);
  ContestData& c = lg.contest;
  Machine& m = *lg.tk->machine;
  setField(lg.record.band, c.currentBand);
  setMyNumber(lg.record, c.qsoCount + 1);
  setField(lg.record.onTime, timeStamp(m));
  setField(lg.record.date, dateStamp(m));
  // The store, the multiplier and ss.dat in one; what went wrong is shown in that order.
  const ContactAdd added = addContact(logOf(lg), lg.record);
  showPutFailure(lg, added.stored);
  if (added.stored != 0) return;
  showMessage(lg, kMsgOneMoment);
  showNewMultiplier(lg, added.multiplier);
  showRecordWrite(lg, added.written, added.number);
}

void editLastContact(Logger& lg) {
  // There is no contact 0 to correct.
  if (lg.contest.qsoCount < 1) return;
  const int32_t n = lg.contest.qsoCount;
  // A contact the store cannot give is not corrected: a blank form would be written over
  // it in ss.dat. The store's message says why.
  if (getRecord(lg, lg.record, n) != 0) return;
  runEntryForm(lg, n, EntryMode::Edit);
  keepEdit(lg, n, false);
}

void editPickedContact(Logger& lg) {
  ClockOff(*lg.tk);
  showMessage(lg, kMsgSelectItem);
  const int32_t n = pickContact(lg, lg.contest.qsoCount);
  // As for F4, a contact the store cannot give is not corrected.
  if (n > 0 && getRecord(lg, lg.record, n) == 0) {
    runEntryForm(lg, n, EntryMode::Edit);
    keepEdit(lg, n, true);
  }
  if (n > 0) clearRecord(lg.record);
  startStatusClock(lg);
}

void startStatusClock(Logger& lg) {
  ToolkitParams& p = lg.params;
  p.Row = 5;
  p.Column = 25;
  p.ClockAttr = colorAttr(14, 4);
  p.Param1 = 3;
  ClockOn(*lg.tk, p);
}

void changeBand(Logger& lg) {
  ToolkitParams& p = lg.params;
  std::string typed;
  // In the band's field of the entry row.
  constexpr Place kBand = placeOf(Layout::EntryRow, Field::Band);
  for (;;) {
    p.Param4 = 1;
    p.Row = 19;
    p.Column = screenColumn(Layout::EntryRow, Field::Band);
    PrintAt(*lg.tk, std::string(kBand.width, ' '), p);
    p.Length = kBand.width;
    typed = EditField(*lg.tk, "", p);
    // Only the contest's bands, as at the band prompt: the refusal names them, and the
    // band is asked for again.
    if (typed.empty() || isContestBand(typed)) break;
    showMessage(lg, kMsgBadBand);
  }
  if (!typed.empty()) lg.contest.currentBand = typed;
}

SortResult writeSheetAndSay(Logger& lg) {
  Machine& m = *lg.tk->machine;
  // The sheet lists the worked sections sorted; a list that would not sort cannot be
  // trusted, and the loop ends the program on it. Sorted here, the sheet's own sort of
  // the same range cannot fail.
  if (const SortResult sorted = sortWorkedSections(lg); !sorted.ok()) return sorted;
  if (!writeLogSheet(lg, airMinutes(lg.contest.airTime, m)).ok()) return {};
  const std::string said = "Log Sheet written to ";
  showMessageText(lg, said + shownSheetName(kMessageTextWidth - said.size()));
  // Past the next form's start, which would cover it at once.
  lg.entry.holdMessage = true;
  return {};
}

}  // namespace sslog
