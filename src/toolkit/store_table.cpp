/*
 * Serves reads, writes, searches and direct access on arrays of fixed-size elements whose pages
 * are filled lazily. A handle is resolved to a slot and the element number checked before any
 * element is touched. The slot's pageReady flags then decide where bytes come from: flag 1 means
 * the block, flag 0 means the template, whatever the block holds there. storePut and storeElements
 * make the pages they cover ready, storeAdopt sets the flags to suit its new block, and storeGet
 * and storeFind leave them alone.
 */
#include "toolkit/store_table.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace sslog {
namespace {

constexpr int kMaxElementSize = 32768;

const StoreSlot* slotOf(const StoreTable& t, int16_t handle) {
  if (handle < 1 || handle > kStoreSlots) return nullptr;
  const StoreSlot& slot = t.slots[static_cast<size_t>(handle - 1)];
  return slot.inUse ? &slot : nullptr;
}

StoreSlot* slotOf(StoreTable& t, int16_t handle) {
  // as_const selects the const overload above; without it this function would call itself.
  return const_cast<StoreSlot*>(slotOf(std::as_const(t), handle));
}

// Checks the handle and the element number: 0, or the code of the failure.
int locate(const StoreSlot* slot, int32_t n) {
  // The null test comes first, so a bad handle is reported even when the element number is wrong
  // too.
  if (slot == nullptr) return kStoreBadHandle;
  if (n < 0 || n >= slot->count) return kStoreOutOfRange;
  return kStoreDone;
}

uint8_t* elementAt(const StoreSlot& slot, int32_t n) {
  return slot.memory.base + static_cast<size_t>(n) * static_cast<size_t>(slot.elementSize);
}

bool ready(const StoreSlot& slot, int32_t page) {
  return slot.pageReady[static_cast<size_t>(page)] != 0;
}

// The first write into a page: every element of it becomes a copy of the template.
void makeReady(StoreSlot& slot, int32_t page) {
  if (ready(slot, page)) return;
  const int32_t first = page * slot.perPage;
  // The last page may be partly used, so the fill stops at the array's end.
  const int32_t end = std::min(first + slot.perPage, slot.count);
  const size_t size = static_cast<size_t>(slot.elementSize);
  for (int32_t n = first; n < end; ++n) std::memcpy(elementAt(slot, n), slot.templ.data(), size);
  slot.pageReady[static_cast<size_t>(page)] = 1;
}

uint8_t upper(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c; }

bool fieldMatches(const uint8_t* element, const uint8_t* key, int length, bool caseSensitive) {
  if (caseSensitive) return std::memcmp(element, key, static_cast<size_t>(length)) == 0;
  for (int i = 0; i < length; ++i) {
    // Folding covers a..z only; other bytes must match exactly.
    if (element[i] != key[i] && upper(element[i]) != upper(key[i])) return false;
  }
  return true;
}

}  // namespace

int16_t storeCreate(StoreTable& t, const void* templ, int size, int64_t count, int kind) {
  if (size < 1 || size > kMaxElementSize || kind == 0) return kCreateBadElement;
  // Since size is at least 1, this bound also keeps count within 32 bits for the cast below.
  if (count < 1 || count * size > std::numeric_limits<int32_t>::max()) return kCreateNoMemory;
  auto free =
      std::find_if(t.slots.begin(), t.slots.end(), [](const StoreSlot& s) { return !s.inUse; });
  if (free == t.slots.end()) return kCreateTooMany;
  // The array is built in a local slot and moved into the table last, so a failed reservation
  // leaves the table unchanged.
  StoreSlot slot;
  if (!memoryReserve(static_cast<size_t>(count * size), slot.memory)) return kCreateNoMemory;
  slot.elementSize = size;
  slot.count = static_cast<int32_t>(count);
  // An element larger than a page would give 0 here, so it gets a page of its own.
  slot.perPage = std::max(1, kStorePageBytes / size);
  const auto* bytes = static_cast<const uint8_t*>(templ);
  slot.templ.assign(bytes, bytes + size);
  // Rounds up: 1000 elements of 100 bytes go 163 to a page and need 7 pages, the last holding 22.
  slot.pageReady.assign(static_cast<size_t>((count + slot.perPage - 1) / slot.perPage), 0);
  slot.inUse = true;
  *free = std::move(slot);
  return static_cast<int16_t>(free - t.slots.begin() + 1);
}

int storePut(StoreTable& t, int16_t handle, int32_t n, const void* buffer) {
  StoreSlot* slot = slotOf(t, handle);
  if (int r = locate(slot, n); r != kStoreDone) return r;
  // Must precede the copy, or the template fill would overwrite the new element.
  makeReady(*slot, n / slot->perPage);
  std::memcpy(elementAt(*slot, n), buffer, static_cast<size_t>(slot->elementSize));
  return kStoreDone;
}

int storeGet(const StoreTable& t, int16_t handle, int32_t n, void* buffer) {
  const StoreSlot* slot = slotOf(t, handle);
  if (int r = locate(slot, n); r != kStoreDone) return r;
  const uint8_t* element =
      ready(*slot, n / slot->perPage) ? elementAt(*slot, n) : slot->templ.data();
  std::memcpy(buffer, element, static_cast<size_t>(slot->elementSize));
  return kStoreDone;
}

int storeAdopt(StoreTable& t, int16_t handle, MemoryBlock& block, int32_t filled) {
  StoreSlot* slot = slotOf(t, handle);
  if (slot == nullptr) return kStoreBadHandle;
  const size_t size = static_cast<size_t>(slot->elementSize);
  if (filled < 0 || filled >= slot->count || block.size < static_cast<size_t>(slot->count) * size) {
    return kStoreOutOfRange;
  }
  // The block is taken only after every check, so on failure the caller still has it.
  slot->memory = std::move(block);
  std::fill(slot->pageReady.begin(), slot->pageReady.end(), 0);
  // The pages the bytes lie in are ready; only the elements around them need the template.
  const int32_t lastPage = filled / slot->perPage;
  std::fill(slot->pageReady.begin(), slot->pageReady.begin() + lastPage + 1, 1);
  // Element 0 is reset to the template, so the adopted bytes that count are elements 1..filled.
  std::memcpy(elementAt(*slot, 0), slot->templ.data(), size);
  // With 163 elements to a page and filled at 200, pages 0 and 1 are ready and elements 201..325
  // get the template.
  const int32_t end = std::min((lastPage + 1) * slot->perPage, slot->count);
  for (int32_t n = filled + 1; n < end; ++n)
    std::memcpy(elementAt(*slot, n), slot->templ.data(), size);
  return kStoreDone;
}

int storeElements(StoreTable& t, int16_t handle, int32_t first, int32_t count, uint8_t*& elements) {
  StoreSlot* slot = slotOf(t, handle);
  if (int r = locate(slot, first); r != kStoreDone) return r;
  // Subtracting avoids the overflow that first + count could cause.
  if (count < 0 || count > slot->count - first) return kStoreOutOfRange;
  // A count of 0 readies no page but still sets the pointer, and first must be a valid element
  // even then.
  if (count > 0) {
    const int32_t lastPage = (first + count - 1) / slot->perPage;
    for (int32_t page = first / slot->perPage; page <= lastPage; ++page) makeReady(*slot, page);
  }
  elements = elementAt(*slot, first);
  return kStoreDone;
}

int32_t storeFind(const StoreTable& t, int16_t handle, const void* key, const StoreSearch& s) {
  const StoreSlot* slot = slotOf(t, handle);
  if (slot == nullptr) return kStoreBadHandle;
  // The compared bytes stay inside the element.
  const int start = std::clamp<int>(s.position, 1, slot->elementSize) - 1;
  // A length of 0 matches the first element in range.
  const int length = std::clamp<int>(s.length, 0, slot->elementSize - start);
  // The key is laid out like a whole element, so the same offset applies to both.
  const auto* wanted = static_cast<const uint8_t*>(key) + start;
  const int32_t last = std::min<int32_t>(s.last, slot->count - 1);
  const size_t size = static_cast<size_t>(slot->elementSize);
  for (int32_t n = std::max<int32_t>(s.first, 0); n <= last;) {
    const int32_t page = n / slot->perPage;
    const int32_t pageEnd = std::min(last, (page + 1) * slot->perPage - 1);
    if (!ready(*slot, page)) {
      // A page never written holds only the template: one comparison answers for it.
      if (fieldMatches(slot->templ.data() + start, wanted, length, s.caseSensitive)) return n;
      // The template did not match, so the rest of this page is skipped.
      n = pageEnd + 1;
      continue;
    }
    const uint8_t* element = elementAt(*slot, n) + start;
    for (; n <= pageEnd; ++n, element += size) {
      if (fieldMatches(element, wanted, length, s.caseSensitive)) return n;
    }
  }
  return kStoreOutOfRange;  // none matches
}

int storeRelease(StoreTable& t, int16_t handle) {
  StoreSlot* slot = slotOf(t, handle);
  if (slot == nullptr) return kStoreBadHandle;
  *slot = StoreSlot{};
  // The slot is free again, and a later storeCreate may hand out the same handle for another
  // array.
  return kStoreDone;
}

void storeReleaseAll(StoreTable& t) {
  for (StoreSlot& slot : t.slots) slot = StoreSlot{};
}

}  // namespace sslog
