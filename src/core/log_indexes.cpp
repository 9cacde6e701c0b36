// The call index and the sections seen, kept as the store changes under them.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "core/contact_log.h"
#include "core/log_walk.h"
#include "platform/parallel.h"

namespace sslog {
namespace {

bool storedCall(const void* log, int32_t n, CallField& out) {
  ContactRecord r = blankRecord();
  if (getContact(*static_cast<const ContactLog*>(log), n, r) != 0) return false;
  std::memcpy(out, r.call, sizeof out);
  return true;
}

// The store's calls, with element n read as it was before its put.
struct CallsBefore {
  const ContactLog* log;
  int32_t n;
  const ContactRecord* before;
  static bool call(const void* self, int32_t m, CallField& out) {
    const auto* s = static_cast<const CallsBefore*>(self);
    if (m != s->n) return storedCall(s->log, m, out);
    std::memcpy(out, s->before->call, sizeof out);
    return true;
  }
};

// The first element of first..last whose bytes at `field` (of `width`) match the record's,
// a..z without case; -1 when none does.
int32_t firstMatch(const ContactLog& log, const ContactRecord& key, int32_t first, int32_t last,
                   size_t field, size_t width) {
  if (first > last) return -1;
  StoreSearch s;
  s.first = first;
  s.last = last;
  s.position = static_cast<int>(field) + 1;
  s.length = static_cast<int>(width);
  s.caseSensitive = false;
  const int32_t found = storeFind(log.stores, log.storeHandle, &key, s);
  return found >= 0 ? found : -1;
}

void noteCall(ContactLog& log, int32_t n, const ContactRecord& before, const ContactRecord& after) {
  CallIndex& index = log.calls;
  if (!index.built) return;
  if (n > index.through + 1) {  // a gap the index would not cover
    clearCallIndex(index);
    return;
  }
  const CallSource store = storeCalls(log);
  if (n == index.through + 1) {
    index.through = n;
  } else if (n >= 1 && !sameCall(before.call, after.call)) {
    // Where n was its old call's first, the next element with that call is first now.
    const CallsBefore held{&log, n, &before};
    const CallSource was{&held, CallsBefore::call};
    if (indexedCall(index, before.call, was) == n) {
      const int32_t next = firstMatch(log, before, n + 1, index.through,
                                      offsetof(ContactRecord, call), sizeof before.call);
      unlinkCall(index, before.call, n, next > 0 ? next : 0, was);
    }
  } else {
    return;
  }
  if (n >= 1) linkCall(index, after.call, n, store);
}

// The sections of elements 0..sectionsThrough: a section put in is seen, and one taken out
// stays seen only where another element still has it. Past them the numbering of a new
// contact takes the set on.
void noteSection(ContactLog& log, int32_t n, const ContactRecord& before,
                 const ContactRecord& after) {
  if (n > log.sectionsThrough) return;
  const uint32_t was = SectionsSeen::keyOf(before);
  const uint32_t is = SectionsSeen::keyOf(after);
  if (was == is) return;
  log.sections.add(is);
  if (firstMatch(log, before, 0, log.sectionsThrough, offsetof(ContactRecord, section),
                 sizeof before.section) < 0) {
    log.sections.remove(was);
  }
}

// A log this long gets its index in four stretches at once; a shorter one in one pass is
// as quick.
constexpr int32_t kStretchedFrom = 200000;

// The index of elements 1..last, which the store hands over in place, in four stretches.
void fillInStretches(CallIndex& index, const ContactRecord* records, int32_t last) {
  prepareCallIndex(index, last);
  std::vector<CallFill> fills(kMaxParallelParts);
  const auto parts = static_cast<int32_t>(fills.size());
  const int32_t each = (last + parts - 1) / parts;
  runInParts(fills.size(), [&](size_t i) {
    const int32_t first = 1 + static_cast<int32_t>(i) * each;
    fillCalls(index, records, first, std::min(last, first + each - 1), fills[i]);
  });
  finishCallIndex(index, records, last, fills);
}

}  // namespace

void buildCallIndex(ContactLog& log) {
  clearCallIndex(log.calls);
  ContactRecord zero = blankRecord();
  if (getContact(log, 0, zero) != 0) return;  // no store
  const int32_t held = std::min(log.qsoCount, log.capacity - 1);
  uint8_t* elements = nullptr;
  if (held >= kStretchedFrom &&
      storeElements(log.stores, log.storeHandle, 1, held, elements) == 0) {
    fillInStretches(log.calls, reinterpret_cast<const ContactRecord*>(elements), held);
    return;
  }
  // A shorter log in one slice of the whole.
  extendCallIndex(log, held, true);
}

bool extendCallIndex(ContactLog& log, int32_t count, bool first) {
  CallIndex& index = log.calls;
  const int32_t held = std::min(log.qsoCount, log.capacity - 1);
  if (first) {
    ContactRecord zero = blankRecord();
    if (index.built || getContact(log, 0, zero) != 0) return false;  // made, or no store
    prepareCallIndex(index, held);
    index.built = true;
    index.through = 0;
  }
  if (!index.built) return false;
  const int32_t last = std::min(held, index.through + count);
  uint8_t* elements = nullptr;
  if (last > index.through && storeElements(log.stores, log.storeHandle, 1, held, elements) == 0) {
    // Straight from the store's memory, the slots fetched ahead, as the stretches fill.
    CallFill fill;
    fillCalls(index, reinterpret_cast<const ContactRecord*>(elements), index.through + 1, last,
              fill);
    for (size_t j = 0; j < index.parts.size(); ++j) index.parts[j].used += fill.added[j];
    if (!fill.room) {
      clearCallIndex(index);  // a part the hash gave more than it had room for
      return false;
    }
    index.through = last;
    return index.through < held;
  }
  const CallSource store = storeCalls(log);
  readContacts(
      log, index.through + 1, last,
      [&](int32_t n, const ContactRecord& record) {
        if (index.built) linkCall(index, record.call, n, store);
      },
      [](int32_t) {});
  // A contact the store could not give is left out, as the whole build leaves it.
  if (index.built) index.through = std::max(index.through, last);
  return index.built && index.through < held;
}

CallSource storeCalls(const ContactLog& log) { return {&log, storedCall}; }

void dropLogIndexes(ContactLog& log) {
  clearCallIndex(log.calls);
  log.sections = SectionsSeen{};
  log.sectionsThrough = -1;
}

void notePut(ContactLog& log, int32_t n, const ContactRecord& before, const ContactRecord& after) {
  noteCall(log, n, before, after);
  noteSection(log, n, before, after);
}

}  // namespace sslog
