#pragma once
// The walk over the logged contacts as the logging screens make it (the log sheet, the
// recent panel, F5's list): the contact log's walk (log_walk.h), the first contact the
// store cannot give shown to the operator when asked.
#include <cstdint>

#include "core/contest_data.h"
#include "core/log_walk.h"
#include "core/store_access.h"

namespace sslog {

// Contacts first..last of the contest, as the contact log's walkContacts hands them over. With
// `report` the first contact the store cannot give is shown to the operator as getRecord shows it;
// the others fail alike, and each screen would hold the program for 2 seconds. Returns how many
// could not be given.
template <class Visit, class Missing>
int32_t walkContacts(Logger& lg, int32_t first, int32_t last, bool report, Visit&& visit,
                     Missing&& missing) {
  int32_t failed = 0;
  ContactRecord record = blankRecord();
  for (int32_t n = first; n <= last; ++n) {
    const bool show = report && failed == 0;
    const int got = show ? getRecord(lg, record, n) : getContact(lg.contest, n, record);
    if (got != 0) {
      ++failed;
      missing(n);
      continue;
    }
    visit(n, record);
  }
  return failed;
}

}  // namespace sslog
