#pragma once
// One walk over the logged contacts, as every pass over the whole log makes it: the
// write-back, the renumbering, the log sheet and the exports.
#include <cstdint>

#include "core/contest_data.h"
#include "core/store_access.h"
#include "toolkit/record_store.h"

namespace sslog {

// Contacts first..last in record order. Each one the store gives is handed to
// visit(n, record), where the record may be changed for the caller's own use; one it
// cannot give goes to missing(n) and the walk goes on. With `report` the first of those
// is shown to the operator as getRecord shows it; the others fail alike, and each screen
// would hold the program for 2 seconds. Returns how many could not be given.
template <class Visit, class Missing>
int32_t walkContacts(Logger& lg, int32_t first, int32_t last, bool report, Visit&& visit,
                     Missing&& missing) {
  int32_t failed = 0;
  ContactRecord record = blankRecord();
  for (int32_t n = first; n <= last; ++n) {
    const bool show = report && failed == 0;
    const int got = show ? getRecord(lg, record, n)
                         : StoreGet(*lg.tk, lg.contest.storeHandle, n, &record);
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
