#pragma once
// The contact store as the logging core uses it: element n holds contact n, and a failure
// is shown to the operator on a cleared screen before the caller carries on.
#include <cstdint>

#include "core/contest_data.h"

namespace sslog {

// Puts the buffer into element n; a negative result shows "Error " and the code.
int putRecord(Logger& lg, const ContactRecord& buffer, int32_t n);

// Fetches contact n into the buffer; a failure shows "Error getting record " and the code
// and leaves the buffer as it was.
int getRecord(Logger& lg, ContactRecord& buffer, int32_t n);

}  // namespace sslog
