// The call index: open addressing with linear probing over four parts, each slot a contact
// number under a tag of its call's hash.
#include "core/call_index.h"

#include <algorithm>
#include <cstring>

#include "platform/parallel.h"

namespace sslog {
namespace {

constexpr uint32_t kNumberMask = (uint32_t{1} << kCallNumberBits) - 1;
constexpr size_t kFirstSlots = 1024;
constexpr int kPartShift = 30;  // the top two bits of the hash choose the part
static_assert(std::tuple_size_v<decltype(CallIndex::parts)> == 4);

char upperLetter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// The bits above the contact number: drawn from the hash by a mix of their own, so that
// they tell apart calls whose home slot is the same.
uint32_t tagOf(uint32_t hash) { return (hash * 0x9E3779B1u) & ~kNumberMask; }
uint32_t numberOf(uint32_t slot) { return slot & kNumberMask; }

size_t partOf(uint32_t hash) { return hash >> kPartShift; }

// The slot that holds `call`, or the empty one where it would go; `found` says which.
// callOf(n, out) gives element n's call.
template <class CallOf>
size_t findSlot(const CallIndex::Part& p, uint32_t hash, const CallField& call, CallOf&& callOf,
                bool& found) {
  const size_t mask = p.slots.size() - 1;
  const uint32_t tag = tagOf(hash);
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const uint32_t slot = p.slots[i];
    found = slot != 0;
    if (slot == 0) return i;
    CallField there;
    if ((slot & ~kNumberMask) == tag && callOf(numberOf(slot), there) && sameCall(there, call)) {
      return i;
    }
  }
}

// Element n's call from the source; false where it gives none.
auto fromSource(const CallSource& source) {
  return [&source](int32_t n, CallField& out) { return source.call(source.context, n, out); };
}

// The slot's home, from its element's call; false where the source cannot give it.
bool homeOf(const CallIndex::Part& p, uint32_t slot, const CallSource& source, size_t& home) {
  CallField call;
  if (!source.call(source.context, static_cast<int32_t>(numberOf(slot)), call)) return false;
  home = callHash(call) & (p.slots.size() - 1);
  return true;
}

// The part with twice the slots (or its first ones), every entry in its new place. The
// calls are all different, so no probe reads a record.
void grow(CallIndex::Part& p, const CallSource& source) {
  std::vector<uint32_t> old = std::move(p.slots);
  p.slots.assign(std::max(kFirstSlots, old.size() * 2), 0);
  p.used = 0;
  const size_t mask = p.slots.size() - 1;
  for (const uint32_t slot : old) {
    CallField call;
    if (slot == 0 || !source.call(source.context, static_cast<int32_t>(numberOf(slot)), call))
      continue;
    size_t i = callHash(call) & mask;
    while (p.slots[i] != 0) i = (i + 1) & mask;
    p.slots[i] = slot;
    ++p.used;
  }
}

// Empties slot i and moves back each later entry of its run that would no longer be found
// past the gap, so that no search stops short of its call.
void erase(CallIndex::Part& p, size_t i, const CallSource& source) {
  const size_t mask = p.slots.size() - 1;
  for (size_t j = (i + 1) & mask; p.slots[j] != 0; j = (j + 1) & mask) {
    size_t home = 0;
    if (!homeOf(p, p.slots[j], source, home)) continue;
    // The entry may fill the gap when its home does not lie between the gap and it.
    if (((j - home) & mask) >= ((j - i) & mask)) {
      p.slots[i] = p.slots[j];
      i = j;
    }
  }
  p.slots[i] = 0;
  --p.used;
}

bool recordCall(const void* records, int32_t n, CallField& out) {
  std::memcpy(out, static_cast<const ContactRecord*>(records)[n - 1].call, sizeof out);
  return true;
}

// Part `which` of the index, from elements 1..last in record order: the first of each
// call is kept. The part starts with room for its share of them, and grows only where the
// hash gave it more than that.
void fillPart(CallIndex::Part& p, size_t which, const ContactRecord* records,
              const std::vector<uint32_t>& hashes, int32_t last, size_t slots) {
  p.slots.assign(slots, 0);
  p.used = 0;
  const CallSource source{records, recordCall};
  const auto callOf = [records](int32_t n, CallField& out) { return recordCall(records, n, out); };
  for (int32_t n = 1; n <= last; ++n) {
    const uint32_t hash = hashes[static_cast<size_t>(n - 1)];
    if (partOf(hash) != which) continue;
    if (static_cast<size_t>(p.used + 1) * 2 > p.slots.size()) grow(p, source);
    bool found = false;
    const size_t i = findSlot(p, hash, records[n - 1].call, callOf, found);
    if (found) continue;
    p.slots[i] = tagOf(hash) | static_cast<uint32_t>(n);
    ++p.used;
  }
}

}  // namespace

uint32_t callHash(const CallField& call) {
  char folded[sizeof(CallField)];
  for (size_t i = 0; i < sizeof folded; ++i) folded[i] = upperLetter(call[i]);
  uint64_t a = 0;
  uint16_t b = 0;
  std::memcpy(&a, folded, sizeof a);
  std::memcpy(&b, folded + sizeof a, sizeof b);
  uint64_t h = a * 0x9E3779B97F4A7C15u;
  h ^= (b + 0x632BE59BD9B4E019u) * 0xC2B2AE3D27D4EB4Fu;
  h ^= h >> 32;
  h *= 0xD6E8FEB86659FD93u;
  h ^= h >> 32;
  return static_cast<uint32_t>(h);
}

bool sameCall(const CallField& a, const CallField& b) {
  for (size_t i = 0; i < sizeof(CallField); ++i) {
    if (a[i] != b[i] && upperLetter(a[i]) != upperLetter(b[i])) return false;
  }
  return true;
}

void clearCallIndex(CallIndex& index) { index = CallIndex{}; }

int32_t indexedCall(const CallIndex& index, const CallField& call, const CallSource& source) {
  const uint32_t hash = callHash(call);
  const CallIndex::Part& p = index.parts[partOf(hash)];
  if (p.slots.empty()) return 0;
  bool found = false;
  const size_t i = findSlot(p, hash, call, fromSource(source), found);
  return found ? static_cast<int32_t>(numberOf(p.slots[i])) : 0;
}

void linkCall(CallIndex& index, const CallField& call, int32_t n, const CallSource& source) {
  const uint32_t hash = callHash(call);
  CallIndex::Part& p = index.parts[partOf(hash)];
  if (static_cast<size_t>(p.used + 1) * 2 > p.slots.size()) grow(p, source);
  bool found = false;
  const size_t i = findSlot(p, hash, call, fromSource(source), found);
  if (found && numberOf(p.slots[i]) <= static_cast<uint32_t>(n)) return;
  if (!found) ++p.used;
  p.slots[i] = tagOf(hash) | static_cast<uint32_t>(n);
}

void unlinkCall(CallIndex& index, const CallField& call, int32_t n, int32_t next,
                const CallSource& source) {
  const uint32_t hash = callHash(call);
  CallIndex::Part& p = index.parts[partOf(hash)];
  if (p.slots.empty()) return;
  bool found = false;
  const size_t i = findSlot(p, hash, call, fromSource(source), found);
  if (!found || numberOf(p.slots[i]) != static_cast<uint32_t>(n)) return;
  if (next > 0) {
    p.slots[i] = tagOf(hash) | static_cast<uint32_t>(next);
  } else {
    erase(p, i, source);
  }
}

void fillCallIndex(CallIndex& index, const ContactRecord* records,
                   const std::vector<uint32_t>& hashes, int32_t last) {
  clearCallIndex(index);
  // Room for every element to be a call of its own, at most half of each part used; the
  // hash shares them out nearly evenly, and a little more covers the difference.
  const size_t perPart = static_cast<size_t>(last) / index.parts.size() + 64;
  size_t slots = kFirstSlots;
  while (slots < perPart * 2 + perPart / 8) slots *= 2;
  runInParts(index.parts.size(),
             [&](size_t j) { fillPart(index.parts[j], j, records, hashes, last, slots); });
  index.built = true;
  index.through = last;
}

}  // namespace sslog
