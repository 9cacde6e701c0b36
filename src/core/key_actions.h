#pragma once
// What the main loop does for the keys that end the entry form.
#include "core/contest_data.h"

namespace sslog {

// F1: the record buffer becomes the next contact: numbered, stamped, put into the store
// and written to ss.dat. A contact the store cannot take is refused: nothing is numbered
// or written, and the store's error is shown. An entry with a field still empty logs
// nothing: the tone, the field named on the message line, and the entry kept for the
// next form with the cursor in that field.
void logContact(Logger& lg);

// F4: the last contact in the entry row; F1 keeps the changes. Nothing when none is logged.
void editLastContact(Logger& lg);

// F5: a contact chosen by number; F1 keeps the changes.
void editPickedContact(Logger& lg);

// F6: a new band typed at the band column, one of the contest's or refused and asked for
// again; an empty answer keeps the old one.
void changeBand(Logger& lg);

// F10: the log sheet written, and the message line says where, past the next form's
// start. A sheet that cannot be written says so on its error screen instead.
SortResult writeSheetAndSay(Logger& lg);

// The status-line clock right of "Time :", started again after a modal screen.
void startStatusClock(Logger& lg);

}  // namespace sslog
