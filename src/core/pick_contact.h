#pragma once
// F5: the logged contacts in the pick list, 500 at a time, to choose one to correct.
#include <cstdint>
#include <string>

#include "core/contest_data.h"

namespace sslog {

// The list line of a contact: its fields as stored, in the columns of the list.
std::string contactListLine(const ContactRecord& record);

// Shows contacts in windows of at most 500, newest last, Left and Right moving the window
// by 500. Returns the number of the contact chosen with Enter, 0 on ESC, a right click,
// or with no contacts. The record buffer holds the last contact listed.
int32_t pickContact(Logger& lg, int32_t count);

}  // namespace sslog
