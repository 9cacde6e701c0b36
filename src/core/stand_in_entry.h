#pragma once
// A plain entry row on row 19 that fills the record buffer until the real entry form is
// written: Enter moves to the next field, Shift+Enter back, any other key ends it. It
// checks nothing.
#include <cstdint>

#include "core/contest_data.h"

namespace sslog {

enum class EntryMode { New = 1, Edit = 2 };

// Mode New: a fresh contact numbered recordNumber + 1 on currentBand. Mode Edit: contact
// recordNumber, fetched from the store. The key that ended it is in ScanCode/AsciiCode.
void runEntryForm(Logger& lg, int32_t recordNumber, EntryMode mode);

// Asks for a contact number on the message row; 0 when none of 1..count was given.
int32_t pickContact(Logger& lg, int32_t count);

// The stand-in main screen: a title, the column headings of the entry row, the keys.
void showMainScreen(Logger& lg);

}  // namespace sslog
