#pragma once
// The toolkit's arrays (the contact store is one): each element has a fixed size and
// lives at its place in one reserved block, in pages of 16 KB worth of whole elements.
// A page is made ready, filled with copies of the template, on the first write into it;
// an element of a page never written reads as the template, so a large array costs
// memory only for what it holds.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/memory.h"

namespace sslog {

// At most this many arrays exist at once.
constexpr int kStoreSlots = 9;

// The page size of expanded memory: a page holds the whole elements that fit in it.
constexpr int kStorePageBytes = 16384;

struct StoreSlot {
  bool inUse = false;
  int elementSize = 0;
  int32_t count = 0;               // elements 0..count - 1
  int32_t perPage = 0;             // whole elements in one page
  std::vector<uint8_t> templ;      // what an element holds until its page is first written
  MemoryBlock memory;              // element n at n x elementSize
  std::vector<uint8_t> pageReady;  // 1: the page has been written
};

struct StoreTable {
  std::array<StoreSlot, kStoreSlots> slots;  // handle h is slot h - 1
};

}  // namespace sslog
