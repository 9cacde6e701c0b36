#pragma once
// One walk over the logged contacts, as every pass over the whole log makes it: the
// write-back, the renumbering and the exports. The contact log's own walks show nothing
// and say what the store could not give.
#include <algorithm>
#include <cstdint>

#include "core/contact_log.h"

namespace sslog {

// Contacts first..last in record order. Each one the store gives is handed to
// visit(n, record), where the record may be changed for the caller's own use; one it
// cannot give goes to missing(n) and the walk goes on.
template <class Visit, class Missing>
StoreMiss walkContacts(const ContactLog& log, int32_t first, int32_t last, Visit&& visit,
                       Missing&& missing) {
  StoreMiss miss;
  ContactRecord record = blankRecord();
  for (int32_t n = first; n <= last; ++n) {
    if (const int got = getContact(log, n, record); got != 0) {
      miss.note(n, got);
      missing(n);
      continue;
    }
    visit(n, record);
  }
  return miss;
}

// Contacts first..last that the store hands over in place, each to visit(n, record) on
// the store's own memory; returns the first contact it could not, which is last + 1 when
// it handed over all of them.
template <class Visit>
int32_t visitInPlace(ContactLog& log, int32_t first, int32_t last, Visit&& visit) {
  static_assert(alignof(ContactRecord) == 1, "records lie one after the other, unaligned");
  const int32_t inPlaceLast = std::min(last, log.capacity - 1);
  uint8_t* elements = nullptr;
  if (inPlaceLast < first ||
      storeElements(log.stores, log.storeHandle, first, inPlaceLast - first + 1, elements) != 0) {
    return first;
  }
  auto* records = reinterpret_cast<ContactRecord*>(elements);
  for (int32_t n = first; n <= inPlaceLast; ++n) visit(n, records[n - first]);
  return inPlaceLast + 1;
}

// The same walk for a pass that changes contacts: visit(n, record) works on the store's
// own memory, with no copy out and back, and says whether it changed the record. The
// contacts the store cannot hand over in place go the copying way, a changed one put back.
template <class Visit>
StoreMiss changeContacts(ContactLog& log, int32_t first, int32_t last, Visit&& visit) {
  const int32_t rest =
      visitInPlace(log, first, last, [&](int32_t n, ContactRecord& record) { visit(n, record); });
  return walkContacts(
      log, rest, last,
      [&](int32_t n, ContactRecord& record) {
        if (visit(n, record)) putContact(log, n, record);
      },
      [](int32_t) {});
}

// The same walk for a pass that only reads and must not pay for a copy of each contact:
// visit(n, record) sees the store's own memory; the contacts the store cannot hand over in
// place are copied out as walkContacts does, and one it cannot give goes to missing(n).
template <class Visit, class Missing>
StoreMiss readContacts(ContactLog& log, int32_t first, int32_t last, Visit&& visit,
                       Missing&& missing) {
  const int32_t rest = visitInPlace(
      log, first, last, [&](int32_t n, const ContactRecord& record) { visit(n, record); });
  return walkContacts(log, rest, last, visit, missing);
}

}  // namespace sslog
