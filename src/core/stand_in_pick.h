#pragma once
// A plain contact-number prompt on the message line, until the list of contacts exists.
#include <cstdint>

#include "core/contest_data.h"

namespace sslog {

// Asks for a contact number; 0 when none of 1..count was given.
int32_t pickContact(Logger& lg, int32_t count);

}  // namespace sslog
