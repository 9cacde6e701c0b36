#pragma once
// The logged calls by their letters without case: for each call, the first element of the
// store that holds it, so that the dupe search at Enter is one look-up instead of a pass
// over the whole log. A slot holds only a contact number (and a few bits of the call's
// hash, so that most probes need no record): the calls themselves stay in the store, and
// a full log's index takes about 8 MB.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/contact_record.h"

namespace sslog {

// A call's 10 bytes as the record keeps them, blanks kept.
using CallField = char[sizeof(ContactRecord::call)];

// Where the index reads the call of element n: a copy of its 10 bytes into `out`, or
// false where it has none to give.
struct CallSource {
  const void* context = nullptr;
  bool (*call)(const void* context, int32_t n, CallField& out) = nullptr;
};

struct CallIndex {
  // Set once a pass has filled it: until then, and after the store is replaced, the dupe
  // search goes through the log.
  bool built = false;
  // The index holds elements 1..through of the store: a put there changes it, a put at
  // through + 1 extends it, and one further out leaves it unbuilt.
  int32_t through = 0;
  // Four parts by the top bits of a call's hash, so that four threads fill them at once.
  // A part's slots are taken zeroed from the system, not cleared by the program: a page
  // costs only when a slot in it is first written.
  struct FreeSlots {
    void operator()(uint32_t* slots) const { std::free(slots); }
  };
  struct Part {
    std::unique_ptr<uint32_t[], FreeSlots> memory;
    uint32_t* slots = nullptr;  // `size` of them, a power of two, at most half used
    size_t size = 0;
    int32_t used = 0;
  };
  std::array<Part, 4> parts;
};

// The contact numbers fit below the hash's bits in a slot.
constexpr int kCallNumberBits = 20;

// The hash of a call with a..z folded, as the store's search folds them.
uint32_t callHash(const CallField& call);

// Whether two calls are the same one, a..z without case.
bool sameCall(const CallField& a, const CallField& b);

// Empty, not built.
void clearCallIndex(CallIndex& index);

// The first element holding `call`, or 0 when the index has none.
int32_t indexedCall(const CallIndex& index, const CallField& call, const CallSource& source);

// Element n holds `call` from now on: it becomes the call's first where it comes before
// the one the index had.
void linkCall(CallIndex& index, const CallField& call, int32_t n, const CallSource& source);

// Element n no longer holds `call` (read while it still does): where it was the call's
// first, `next` (0: none) takes its place.
void unlinkCall(CallIndex& index, const CallField& call, int32_t n, int32_t next,
                const CallSource& source);

// The first dupe search fills the index from the stretches of a long log at once, each
// stretch on a thread of its own: the parts made with room for elements 1..last first,
// then each stretch's elements first..last from `records` (element n at records[n - 1]),
// the earliest element of a call kept whichever stretch comes first; then the index is
// built and holds 1..last.
struct CallFill {
  std::array<int32_t, 4> added{};  // slots taken in each part
  bool room = true;                // false: a part had no slot left
};
void prepareCallIndex(CallIndex& index, int32_t last);
void fillCalls(CallIndex& index, const ContactRecord* records, int32_t first, int32_t last,
               CallFill& fill);
void finishCallIndex(CallIndex& index, const ContactRecord* records, int32_t last,
                     const std::vector<CallFill>& fills);

}  // namespace sslog
