#pragma once
// The toolkit's arrays in paged memory: the contact store is one of them. Memory is taken a
// 16 KB page at a time on the first write into the page; an element never written reads
// as the array's template, so a large array costs memory only for what it holds.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace sslog {

// At most this many arrays exist at once.
constexpr int kStoreSlots = 9;

// The page size of expanded memory; no element crosses a page boundary.
constexpr int kStorePageBytes = 16384;

struct StoreSlot {
  bool inUse = false;
  int elementSize = 0;
  int32_t count = 0;                              // elements 0..count - 1
  int perPage = 0;                                // whole elements in one page
  std::vector<uint8_t> templ;                     // what an element holds until it is first written
  std::vector<std::unique_ptr<uint8_t[]>> pages;  // empty pointer: not written yet
};

struct StoreTable {
  std::array<StoreSlot, kStoreSlots> slots;  // handle h is slot h - 1
};

}  // namespace sslog
