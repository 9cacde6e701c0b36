#include "core/entry_form.h"

#include <cctype>
#include <cstddef>
#include <utility>

#include "core/bands.h"
#include "core/break_exit.h"
#include "core/contest_rules.h"
#include "core/message_line.h"
#include "core/multipliers.h"
#include "core/record_columns.h"
#include "core/section_screens.h"
#include "core/section_table.h"
#include "core/store_access.h"
#include "platform/key_codes.h"
#include "toolkit/edit_field.h"
#include "toolkit/text_output.h"
#include "toolkit/text_services.h"

namespace sslog {
namespace {

constexpr int16_t kEntryRow = 19;

// A field's place on the entry row: its screen column and its width.
struct EntryPlace {
  int16_t column;
  int width;
};
constexpr EntryPlace entryPlace(Field f) {
  return {screenColumn(Layout::EntryRow, f), placeOf(Layout::EntryRow, f).width};
}
constexpr EntryPlace kBandAt = entryPlace(Field::Band);
constexpr EntryPlace kCallAt = entryPlace(Field::Call);
constexpr EntryPlace kHisNumberAt = entryPlace(Field::HisNumber);
constexpr EntryPlace kPrecAt = entryPlace(Field::Prec);
constexpr EntryPlace kCheckAt = entryPlace(Field::Check);
constexpr EntryPlace kSectionAt = entryPlace(Field::Section);

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

void printAt(Logger& lg, int16_t column, const std::string& text) {
  lg.params.Row = kEntryRow;
  lg.params.Column = column;
  PrintAt(*lg.tk, text, lg.params);
}

// The editor's settings for every field of the form. Ctrl keys must not end a field and
// control characters must not get into the log, whatever earlier services left in
// Param2 and Param3.
void setEditor(ToolkitParams& p) {
  p.Row = kEntryRow;
  p.TextAttr = colorAttr(11, 1);
  p.FillChar = ' ';
  p.Param1 = 0;
  p.Param2 = 0;
  p.Param3 = 0;
}

// Edits `text` in the field at column, width cells, the cursor on its first position.
std::string edit(Logger& lg, int16_t column, int width, const std::string& text) {
  ToolkitParams& p = lg.params;
  setEditor(p);
  p.Column = column;
  p.Length = static_cast<int16_t>(width);
  p.Param4 = 1;
  return EditField(*lg.tk, text, p);
}

template <size_t N>
std::string trimmed(const char (&field)[N]) {
  return TrimBlanks(fieldText(field));
}

// The message of the mode again, after a refusal.
void backToMode(Logger& lg, EntryMode mode) {
  clearMessageLine(lg);
  showMessage(lg, static_cast<int>(mode));
}

void askForBand(Logger& lg, EntryMode mode) {
  ContestData& c = lg.contest;
  if (!c.currentBand.empty()) return;
  int prompt = kMsgEnterBand;
  while (c.currentBand.empty()) {
    setEditor(lg.params);
    showRecord(lg);
    showMessage(lg, prompt);
    prompt = kMsgEnterBand;
    const std::string typed = edit(lg, kBandAt.column, kBandAt.width, c.currentBand);
    if (lg.params.AsciiCode == kCharEscape) {
      takeBreak(lg);
      backToMode(lg, mode);
    }
    // Kept as typed, but only one of the contest's bands: anything else would be logged
    // on every contact until the export refuses the log. The refusal names the bands.
    if (isContestBand(typed)) {
      c.currentBand = typed;
    } else if (!typed.empty()) {
      prompt = kMsgBadBand;
    }
  }
  showMessage(lg, static_cast<int>(mode));
}

int editCall(Logger& lg, EntryMode mode) {
  for (;;) {
    setField(lg.record.call,
             upper(edit(lg, kCallAt.column, kCallAt.width, trimmed(lg.record.call))));
    const int next = nextField(lg, kCallField);
    if (mode == EntryMode::Edit) return next;
    if (lg.params.AsciiCode == kCharEscape || findDupe(lg) == 0) return next;
    // A station counts once, on any band: the call is emptied and asked for again.
    showMessage(lg, kMsgDupe);
    printAt(lg, kCallAt.column, std::string(kCallAt.width, ' '));
    backToMode(lg, mode);
  }
}

int editHisNumber(Logger& lg) {
  setField(lg.record.hisNumber, TrimBlanks(edit(lg, kHisNumberAt.column, kHisNumberAt.width,
                                                trimmed(lg.record.hisNumber))));
  return nextField(lg, kHisNumberField);
}

// Rules that name their precedences refuse any other, as the check and the section refuse
// theirs; the original ones take any.
int editPrec(Logger& lg, EntryMode mode) {
  const RuleSet& rules = ruleSet(lg.rules);
  const std::string stored = trimmed(lg.record.prec);
  // A blank precedence is offered as A.
  std::string start = stored.empty() ? std::string(1, 'A') : stored;
  for (;;) {
    setEditor(lg.params);
    printAt(lg, kPrecAt.column, start);
    const std::string typed = upper(edit(lg, kPrecAt.column, kPrecAt.width, start));
    setField(lg.record.prec, typed);
    const int next = nextField(lg, kPrecField);
    // The original form leaves the field without a look at it, and redraws nothing.
    if (rules.precedences.empty()) return next;
    // A key that puts the contact aside brings it back as typed, as the check does.
    if (lg.params.AsciiCode == kCharEscape || putsEntryAside(lg.params, mode, next) ||
        isValidPrecedence(lg.rules, TrimBlanks(typed))) {
      backToMode(lg, mode);
      return next;
    }
    showMessage(lg, rules.badPrecedence);
    printAt(lg, kPrecAt.column, std::string(kPrecAt.width, ' '));
    start.clear();
  }
}

int editCheck(Logger& lg, EntryMode mode) {
  std::string start = trimmed(lg.record.check);
  for (;;) {
    setField(lg.record.check, upper(edit(lg, kCheckAt.column, kCheckAt.width, start)));
    const int next = nextField(lg, kCheckField);
    // A key that puts the contact aside brings the check back as typed, to be tested when
    // it is left again: an operator may look at F3 before he has the check.
    if (lg.params.AsciiCode == kCharEscape || putsEntryAside(lg.params, mode, next) ||
        isValidCheck(lg.rules, fieldText(lg.record.check))) {
      backToMode(lg, mode);
      return next;
    }
    showMessage(lg, ruleSet(lg.rules).badCheck);
    printAt(lg, kCheckAt.column, std::string(kCheckAt.width, ' '));
    // The field was cleared on the screen, so the editor starts from nothing as well.
    start.clear();
  }
}

int editSection(Logger& lg, EntryMode mode) {
  for (;;) {
    const std::string typed = upper(
        TrimBlanks(edit(lg, kSectionAt.column, kSectionAt.width, trimmed(lg.record.section))));
    setField(lg.record.section, typed);
    const bool valid = isValidSection(lg, typed);
    const bool escaped = lg.params.AsciiCode == kCharEscape;
    const int next = nextField(lg, kSectionField);
    // F7 shows the list at once and stays in the field; the other keys that put the
    // contact aside bring the section back as typed, to be tested when it is left again.
    if (lg.params.ScanCode == kScanF7) showSectionScreen(lg);
    const bool asideNow = lg.params.ScanCode != kScanF7 && putsEntryAside(lg.params, mode, next);
    if (valid || escaped || asideNow) {
      backToMode(lg, mode);
      return next;
    }
    showMessage(lg, ruleSet(lg.rules).badSection);
    setField(lg.record.section, "");
    printAt(lg, kSectionAt.column, std::string(kSectionAt.width, ' '));
  }
}

// A corrected contact's band is checked as a new one's is; ESC drops the correction, so
// what it leaves is never kept.
int editBand(Logger& lg, EntryMode mode) {
  bool refused = false;
  for (;;) {
    const std::string typed = edit(lg, kBandAt.column, kBandAt.width, fieldText(lg.record.band));
    const int next = nextField(lg, kBandField);
    setField(lg.record.band, typed);
    if (lg.params.AsciiCode == kCharEscape) return next;
    if (isContestBand(typed)) {
      if (refused) backToMode(lg, mode);
      return next;
    }
    if (typed.empty()) continue;
    showMessage(lg, kMsgBadBand);
    setField(lg.record.band, "");
    printAt(lg, kBandAt.column, std::string(kBandAt.width, ' '));
    refused = true;
  }
}

int editOneField(Logger& lg, int field, EntryMode mode) {
  switch (field) {
    case kCallField:
      return editCall(lg, mode);
    case kHisNumberField:
      return editHisNumber(lg);
    case kPrecField:
      return editPrec(lg, mode);
    case kCheckField:
      return editCheck(lg, mode);
    case kSectionField:
      return editSection(lg, mode);
    // A new contact's band comes from currentBand: the cursor goes round to the call.
    case kBandField:
      return mode == EntryMode::New ? kCallField : editBand(lg, mode);
    default:
      return kLeaveForm;
  }
}

// A new form starts blank, or from the contact put aside, which keeps the message line
// when it says something the operator has still to read.
void startForm(Logger& lg, int32_t recordNumber, EntryMode mode, const TypedEntry& resumed) {
  setEditor(lg.params);
  clearRecord(lg.record);
  if (mode == EntryMode::New) {
    if (resumed.kept) lg.record = resumed.record;
    if (!resumed.holdMessage) showMessage(lg, static_cast<int>(mode));
    setField(lg.record.myNumber, std::to_string(recordNumber + 1));
    setField(lg.record.band, lg.contest.currentBand);
  } else {
    getRecord(lg, lg.record, recordNumber);
    showMessage(lg, static_cast<int>(mode));
  }
  showRecord(lg);
  drawKeyBar(lg);
  setEditor(lg.params);
}

}  // namespace

void runEntryForm(Logger& lg, int32_t recordNumber, EntryMode mode) {
  // A contact put aside comes back once, in the field it was left in. A correction starts
  // from the stored contact and leaves the one put aside for the form after it.
  TypedEntry resumed;
  if (mode == EntryMode::New) std::swap(resumed, lg.entry);
  startForm(lg, recordNumber, mode, resumed);
  int field = resumed.kept ? resumed.field : kCallField;
  bool holding = resumed.kept && resumed.holdMessage;
  while (field != kLeaveForm) {
    askForBand(lg, mode);
    if (mode == EntryMode::New) lg.entry.field = field;
    field = editOneField(lg, field, mode);
    // The message held from before gives way to the form's own once its field is left.
    if (holding && field != kLeaveForm) {
      backToMode(lg, mode);
      holding = false;
    }
  }
}

bool putsEntryAside(const ToolkitParams& p, EntryMode mode, int next) {
  return mode == EntryMode::New && next == kLeaveForm && p.AsciiCode != kCharEscape &&
         p.ScanCode != kScanF1;
}

void keepEntry(Logger& lg) {
  lg.entry.kept = true;
  lg.entry.record = lg.record;
  lg.entry.holdMessage = false;
}

int nextField(const Logger& lg, int field) {
  const ToolkitParams& p = lg.params;
  // Shift+Tab is the second way back, for the terminals that send Shift+Enter as a plain
  // Enter. The BIOS gives scan 15 with character 0 only while a Shift is held and neither
  // Ctrl nor Alt, so the key word alone tells it, whichever Shift it was.
  const bool shiftTab = p.ScanCode == kScanTab && p.AsciiCode == 0;
  if (shiftTab || (p.AsciiCode == kCharEnter && p.ShiftState == 1)) {
    return field > kCallField ? field - 1 : kCallField;
  }
  if (p.AsciiCode != kCharEnter) return kLeaveForm;
  if (p.ShiftState == 0) return field == kBandField ? kCallField : field + 1;
  // Enter with Ctrl or Alt held ends the form like any other key.
  return kLeaveForm;
}

int firstEmptyField(const Logger& lg) {
  const ContactRecord& r = lg.record;
  if (trimmed(r.call).empty()) return kCallField;
  if (trimmed(r.hisNumber).empty()) return kHisNumberField;
  if (trimmed(r.prec).empty()) return kPrecField;
  if (trimmed(r.check).empty()) return kCheckField;
  if (trimmed(r.section).empty()) return kSectionField;
  return kLeaveForm;
}

void showRecord(Logger& lg) {
  const char* bytes = reinterpret_cast<const char*>(&lg.record);
  for (const RecordColumn& f : kRecordColumns) {
    const Place& at = f.in(Layout::EntryRow);
    if (at.shown())
      printAt(lg, screenColumn(Layout::EntryRow, f.field), {bytes + f.offset, at.width});
  }
}

}  // namespace sslog
