#pragma once
// The entry form on row 19: one contact typed or corrected field by field.
#include <cstdint>
#include <string>

#include "core/contest_data.h"

namespace sslog {

// The mode is also the number of the message shown while the form runs.
enum class EntryMode { New = 1, Edit = 2 };

// Fields in the order of the Enter key; 0 leaves the form.
enum EntryField {
  kLeaveForm = 0,
  kCallField = 1,
  kHisNumberField,
  kPrecField,
  kCheckField,
  kSectionField,
  kBandField
};

// Mode New: a fresh contact, to be number recordNumber + 1, on currentBand, or the one
// put aside with keepEntry, in the field it was left in. Mode Edit: contact recordNumber
// as stored. Returns when the operator ends the form; the record buffer holds what was
// typed and ScanCode/AsciiCode/ShiftState the key that ended it. Nothing is written to
// the store or the file.
void runEntryForm(Logger& lg, int32_t recordNumber, EntryMode mode);

// The new contact in the record buffer put aside for the next new form, with the field
// the last one was left in; a key that only looks or a correction comes in between.
void keepEntry(Logger& lg);

// Whether the key in `p` that took the cursor to `next` leaves a new contact's form
// without logging it or asking for the break: F2..F10, which look at something else,
// correct another contact or change the band, and the keys that do nothing here (Up,
// Down, PgUp, PgDn). The form comes back as it was left.
bool putsEntryAside(const ToolkitParams& p, EntryMode mode, int next);

// The field after an edit, from the key that ended it: Enter goes on (after the band
// comes the call), Shift+Enter or Shift+Tab goes back (the call stays), any other key
// leaves.
int nextField(const Logger& lg, int field);

// The first of call, his number, precedence, check and section, in the form's order,
// that holds only blanks; kLeaveForm when each holds more.
int firstEmptyField(const Logger& lg);

// Every field of the record buffer at Row in TextAttr, each at its full width.
void showRecord(Logger& lg);

}  // namespace sslog
