#pragma once
// The contact log as the logging screens use it: element n holds contact n, and a failure
// the log reports is shown to the operator on a cleared screen before the caller carries
// on.
#include <cstdint>

#include "core/contact_log.h"
#include "core/contest_data.h"

namespace sslog {

// The contest's contact log, on the machine's file layer (and the tests' fault plan).
ContactLog& logOf(Logger& lg);

// Puts the buffer into element n; a negative result shows "Error " and the code.
int putRecord(Logger& lg, const ContactRecord& buffer, int32_t n);

// Fetches contact n into the buffer; a failure shows "Error getting record " and the code
// and leaves the buffer as it was.
int getRecord(Logger& lg, ContactRecord& buffer, int32_t n);

// A put's or a get's failure, shown as putRecord and getRecord show it.
void showPutFailure(Logger& lg, int result);
void showGetFailure(Logger& lg, int result);

// The first contact a pass over the log could not have, shown as getRecord shows it; the
// others failed alike, and each screen would hold the program for 2 seconds.
void showStoreMiss(Logger& lg, const StoreMiss& missing);

// The store's failures of numbering the newest contact, as getRecord and putRecord show them.
void showNewMultiplier(Logger& lg, const NewMultiplier& numbered);

}  // namespace sslog
