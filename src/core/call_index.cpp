// The call index: open addressing with linear probing over four parts, each slot a contact
// number under a tag of its call's hash.
#include "core/call_index.h"

#include <algorithm>
#include <atomic>
#include <cstring>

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

// Element n into its part while other threads fill the same parts: a slot goes from empty
// to an element only by an exchange, and from an element to an earlier one with the same
// call, so whichever thread comes first the earliest element is kept. True when a slot was
// taken; false in `room` where the part had none left.
bool insertAtOnce(CallIndex::Part& p, uint32_t hash, const ContactRecord* records, int32_t n,
                  bool& room) {
  if (p.size == 0) {  // its memory could not be had
    room = false;
    return false;
  }
  const size_t mask = p.size - 1;
  const uint32_t tag = tagOf(hash);
  const uint32_t mine = tag | static_cast<uint32_t>(n);
  size_t i = hash & mask;
  for (size_t probes = 0; probes <= mask; ++probes, i = (i + 1) & mask) {
    std::atomic_ref<uint32_t> slot(p.slots[i]);
    uint32_t there = slot.load(std::memory_order_relaxed);
    // A failed exchange leaves in `there` what another thread put in the slot.
    if (there == 0 && slot.compare_exchange_strong(there, mine, std::memory_order_relaxed)) {
      return true;
    }
    if ((there & ~kNumberMask) != tag ||
        !sameCall(records[numberOf(there) - 1].call, records[n - 1].call)) {
      continue;
    }
    while (numberOf(there) > static_cast<uint32_t>(n) &&
           !slot.compare_exchange_weak(there, mine, std::memory_order_relaxed)) {
    }
    return false;
  }
  room = false;
  return false;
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

void prepareCallIndex(CallIndex& index, int32_t last) {
  clearCallIndex(index);
  // Room for every element to be a call of its own, at most about half of each part
  // used: the hash shares them out nearly evenly.
  const size_t perPart = static_cast<size_t>(last) / index.parts.size() + 64;
  size_t slots = kFirstSlots;
  while (slots < perPart * 2) slots *= 2;
  for (CallIndex::Part& p : index.parts) {
    if (!makeSlots(p, slots)) continue;
    // Each page of the slots taken here, one thread at a time: the stretches' threads
    // each taking their own at once fight over the system's lock of the memory map.
    auto* const pages = static_cast<volatile uint32_t*>(p.slots);
    for (size_t i = 0; i < p.size; i += 1024) pages[i] = 0;
  }
}

void fillCalls(CallIndex& index, const ContactRecord* records, int32_t first, int32_t last,
               CallFill& fill) {
  // The home slot of the element kAhead further on is fetched while this one goes in, so
  // that the exchanges, which wait for memory one at a time, find their slots at hand.
  constexpr int32_t kAhead = 32;
  std::array<uint32_t, kAhead> hashes{};
  const auto fetch = [&](int32_t n) {
    const uint32_t hash = callHash(records[n - 1].call);
    hashes[static_cast<size_t>(n % kAhead)] = hash;
    const CallIndex::Part& p = index.parts[partOf(hash)];
    if (p.size > 0) __builtin_prefetch(p.slots + (hash & (p.size - 1)), 1);
  };
  // Counted here and added once: the stretches' tallies lie side by side, and a count
  // each time would pass their cache line from thread to thread.
  std::array<int32_t, 4> added{};
  bool room = true;
  for (int32_t n = first; n <= last && n < first + kAhead; ++n) fetch(n);
  for (int32_t n = first; n <= last; ++n) {
    const uint32_t hash = hashes[static_cast<size_t>(n % kAhead)];
    if (n + kAhead <= last) fetch(n + kAhead);
    const size_t which = partOf(hash);
    if (insertAtOnce(index.parts[which], hash, records, n, room)) ++added[which];
  }
  for (size_t j = 0; j < added.size(); ++j) fill.added[j] += added[j];
  fill.room = fill.room && room;
}

void finishCallIndex(CallIndex& index, const ContactRecord* records, int32_t last,
                     const std::vector<CallFill>& fills) {
  bool room = true;
  for (const CallFill& fill : fills) {
    room = room && fill.room;
    for (size_t j = 0; j < index.parts.size(); ++j) index.parts[j].used += fill.added[j];
  }
  index.built = true;
  index.through = last;
  if (!room) {
    // A part the hash gave more than it had room for: filled again one element at a
    // time, growing as it goes (a link that finds no memory gives the index up).
    clearCallIndex(index);
    index.built = true;
    index.through = last;
    const CallSource source{records, recordCall};
    for (int32_t n = 1; n <= last && index.built; ++n) {
      linkCall(index, records[n - 1].call, n, source);
    }
  }
}

}  // namespace sslog
