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
  const size_t mask = p.size - 1;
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
  home = callHash(call) & (p.size - 1);
  return true;
}

// The part's slots made anew, `count` of them, all empty; false (and none) where the
// memory cannot be had.
bool makeSlots(CallIndex::Part& p, size_t count) {
  p.used = 0;
  p.size = 0;
  p.slots = nullptr;
  p.memory.reset(static_cast<uint32_t*>(std::calloc(count, sizeof(uint32_t))));
  if (!p.memory) return false;
  p.slots = p.memory.get();
  p.size = count;
  return true;
}

// The part with twice the slots (or its first ones), every entry in its new place. The
// calls are all different, so no probe reads a record. False where the memory cannot be
// had: the part is empty then.
bool grow(CallIndex::Part& p, const CallSource& source) {
  const auto held = std::move(p.memory);  // the old slots, until they are moved
  const uint32_t* old = p.slots;
  const size_t oldSize = p.size;
  if (!makeSlots(p, std::max(kFirstSlots, oldSize * 2))) return false;
  const size_t mask = p.size - 1;
  for (size_t k = 0; k < oldSize; ++k) {
    const uint32_t slot = old[k];
    CallField call;
    if (slot == 0 || !source.call(source.context, static_cast<int32_t>(numberOf(slot)), call))
      continue;
    size_t i = callHash(call) & mask;
    while (p.slots[i] != 0) i = (i + 1) & mask;
    p.slots[i] = slot;
    ++p.used;
  }
  return true;
}

// Empties slot i and moves back each later entry of its run that would no longer be found
// past the gap, so that no search stops short of its call.
void erase(CallIndex::Part& p, size_t i, const CallSource& source) {
  const size_t mask = p.size - 1;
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

// Part `which` from elements 1..last in record order, the first of each call kept, one
// thread to a part. The home slot of an element a little further on is fetched while
// this one goes in, so that the misses of the probes overlap.
void fillPart(CallIndex::Part& p, size_t which, const ContactRecord* records,
              const std::vector<uint32_t>& hashes, int32_t last) {
  constexpr int32_t kAhead = 32;
  const CallSource source{records, recordCall};
  const auto callOf = [records](int32_t n, CallField& out) { return recordCall(records, n, out); };
  for (int32_t n = 1; n <= last; ++n) {
    if (n + kAhead <= last) {
      const uint32_t ahead = hashes[static_cast<size_t>(n + kAhead - 1)];
      if (partOf(ahead) == which) __builtin_prefetch(p.slots + (ahead & (p.size - 1)), 1);
    }
    const uint32_t hash = hashes[static_cast<size_t>(n - 1)];
    if (partOf(hash) != which) continue;
    if (static_cast<size_t>(p.used + 1) * 2 > p.size && !grow(p, source)) return;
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
  if (p.size == 0) return 0;
  bool found = false;
  const size_t i = findSlot(p, hash, call, fromSource(source), found);
  return found ? static_cast<int32_t>(numberOf(p.slots[i])) : 0;
}

void linkCall(CallIndex& index, const CallField& call, int32_t n, const CallSource& source) {
  const uint32_t hash = callHash(call);
  CallIndex::Part& p = index.parts[partOf(hash)];
  if (static_cast<size_t>(p.used + 1) * 2 > p.size && !grow(p, source)) {
    // No memory for more: the index is given up, and the dupe search goes through the log.
    clearCallIndex(index);
    return;
  }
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
  if (p.size == 0) return;
  bool found = false;
  const size_t i = findSlot(p, hash, call, fromSource(source), found);
  if (!found || numberOf(p.slots[i]) != static_cast<uint32_t>(n)) return;
  if (next > 0) {
    p.slots[i] = tagOf(hash) | static_cast<uint32_t>(next);
  } else {
    erase(p, i, source);
  }
}

void fillCallIndex(CallIndex& index, const ContactRecord* records, int32_t last) {
  clearCallIndex(index);
  // Room for every element to be a call of its own, at most half of each part used: the
  // hash shares them out nearly evenly, and a part given more grows.
  const size_t perPart = static_cast<size_t>(last) / index.parts.size() + 64;
  size_t slots = kFirstSlots;
  while (slots < perPart * 2) slots *= 2;
  for (CallIndex::Part& p : index.parts) {
    if (!makeSlots(p, slots)) return;
  }
  // Each call's hash once, a stretch to a thread; then each part from them, a part to a
  // thread, so that no two threads ever write the same part.
  std::vector<uint32_t> hashes(static_cast<size_t>(last));
  const auto stretches = static_cast<int32_t>(kMaxParallelParts);
  const int32_t each = (last + stretches - 1) / stretches;
  runInParts(kMaxParallelParts, [&](size_t i) {
    const int32_t first = 1 + static_cast<int32_t>(i) * each;
    for (int32_t n = first; n <= std::min(last, first + each - 1); ++n) {
      hashes[static_cast<size_t>(n - 1)] = callHash(records[n - 1].call);
    }
  });
  runInParts(index.parts.size(),
             [&](size_t j) { fillPart(index.parts[j], j, records, hashes, last); });
  for (const CallIndex::Part& p : index.parts) {
    if (p.size == 0) return clearCallIndex(index);  // a part found no memory to grow
  }
  index.built = true;
  index.through = last;
}

}  // namespace sslog
