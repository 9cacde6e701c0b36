#pragma once
// The toolkit's arrays (the contact store is one): each element has a fixed size and
// lives at its place in one reserved block, in pages of 16 KB worth of whole elements.
// A page is made ready, filled with copies of the template, on the first write into it;
// an element of a page never written reads as the template, so a large array costs
// memory only for what it holds.
//
// A table of arrays is state of its own: the toolkit keeps one for its services
// (record_store.h, which set the error word), and the contact log keeps its own, with no
// toolkit or screen behind it. The functions here give the same result codes.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/memory.h"

namespace sslog {

// At most this many arrays exist at once.
constexpr int kStoreSlots = 9;

// The page size of expanded memory: a page holds the whole elements that fit in it.
constexpr int kStorePageBytes = 16384;

// Results of put and get. (Memory that cannot be reached, -3 with expanded memory, does
// not arise: an array's memory is reserved when it is created.)
constexpr int kStoreDone = 0;
constexpr int kStoreBadHandle = -1;
constexpr int kStoreOutOfRange = -2;

// Results of create.
constexpr int kCreateNoMemory = -1;    // the size does not fit in 32 bits, or no memory
constexpr int kCreateBadElement = -2;  // element size above 32768, or storage kind 0
constexpr int kCreateTooMany = -4;     // nine arrays exist already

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

// An array of `count` elements of `size` bytes (`kind`: -1 expanded memory, positive
// conventional memory, 0 refused), every element a copy of `templ`. The positive handle,
// or a negative code with nothing kept.
int16_t storeCreate(StoreTable& t, const void* templ, int size, int64_t count, int kind);

// Element n from or into the buffer (left as it was on failure). 0 or a negative code.
int storePut(StoreTable& t, int16_t handle, int32_t n, const void* buffer);
int storeGet(const StoreTable& t, int16_t handle, int32_t n, void* buffer);

// The array takes `block` as its memory (StoreAdopt in record_store.h says how).
int storeAdopt(StoreTable& t, int16_t handle, MemoryBlock& block, int32_t filled);

// Elements first..first + count - 1 in place (StoreElements in record_store.h).
int storeElements(StoreTable& t, int16_t handle, int32_t first, int32_t count, uint8_t*& elements);

// Which bytes of which elements a search compares, and how.
struct StoreSearch {
  int32_t first = 0;  // the elements first..last
  int32_t last = 0;
  int position = 1;  // the compared bytes: 1-based, `length` of them
  int length = 0;
  bool caseSensitive = false;  // false: letters a..z compared without regard to case
};

// The first element whose compared bytes equal the same bytes of `key`; -2 when none
// matches, -1 for an invalid handle.
int32_t storeFind(const StoreTable& t, int16_t handle, const void* key, const StoreSearch& s);

// Frees the array; its handle becomes invalid. 0, or -1 for an invalid handle.
int storeRelease(StoreTable& t, int16_t handle);

// Frees every array of the table.
void storeReleaseAll(StoreTable& t);

}  // namespace sslog
