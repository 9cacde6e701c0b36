#include "toolkit/record_store.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace sslog {
namespace {

constexpr int kMaxElementSize = 32768;

StoreSlot* slotOf(Toolkit& tk, int16_t handle) {
  if (handle < 1 || handle > kStoreSlots) return nullptr;
  StoreSlot& slot = tk.stores.slots[static_cast<size_t>(handle - 1)];
  return slot.inUse ? &slot : nullptr;
}

// Checks the handle and the element number; on success `slot` is the array.
int locate(Toolkit& tk, int16_t handle, int32_t n, StoreSlot*& slot) {
  slot = slotOf(tk, handle);
  if (slot == nullptr) return kStoreBadHandle;
  if (n < 0 || n >= slot->count) return kStoreOutOfRange;
  return kStoreDone;
}

uint8_t* elementAt(StoreSlot& slot, int32_t n) {
  return slot.memory.base + static_cast<size_t>(n) * static_cast<size_t>(slot.elementSize);
}

bool ready(const StoreSlot& slot, int32_t page) {
  return slot.pageReady[static_cast<size_t>(page)] != 0;
}

// The first write into a page: every element of it becomes a copy of the template.
void makeReady(StoreSlot& slot, int32_t page) {
  if (ready(slot, page)) return;
  const int32_t first = page * slot.perPage;
  const int32_t end = std::min(first + slot.perPage, slot.count);
  const size_t size = static_cast<size_t>(slot.elementSize);
  for (int32_t n = first; n < end; ++n) std::memcpy(elementAt(slot, n), slot.templ.data(), size);
  slot.pageReady[static_cast<size_t>(page)] = 1;
}

int fail(Toolkit& tk, int code) {
  tk.ToolkitError = static_cast<int16_t>(code);
  return code;
}

uint8_t upper(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c; }

bool fieldMatches(const uint8_t* element, const uint8_t* key, int length, bool caseSensitive) {
  if (caseSensitive) return std::memcmp(element, key, static_cast<size_t>(length)) == 0;
  for (int i = 0; i < length; ++i) {
    if (element[i] != key[i] && upper(element[i]) != upper(key[i])) return false;
  }
  return true;
}

}  // namespace

int16_t StoreCreate(Toolkit& tk, const void* templ, ToolkitParams& p) {
  tk.ToolkitError = 0;
  const int size = p.Param1;
  const int64_t count = p.ListSignature;
  if (size < 1 || size > kMaxElementSize || p.Param2 == 0) {
    return static_cast<int16_t>(fail(tk, kCreateBadElement));
  }
  if (count < 1 || count * size > std::numeric_limits<int32_t>::max()) {
    return static_cast<int16_t>(fail(tk, kCreateNoMemory));
  }
  auto free = std::find_if(tk.stores.slots.begin(), tk.stores.slots.end(),
                           [](const StoreSlot& s) { return !s.inUse; });
  if (free == tk.stores.slots.end()) return static_cast<int16_t>(fail(tk, kCreateTooMany));
  StoreSlot slot;
  if (!memoryReserve(static_cast<size_t>(count * size), slot.memory)) {
    return static_cast<int16_t>(fail(tk, kCreateNoMemory));
  }
  slot.elementSize = size;
  slot.count = static_cast<int32_t>(count);
  slot.perPage = std::max(1, kStorePageBytes / size);
  const auto* bytes = static_cast<const uint8_t*>(templ);
  slot.templ.assign(bytes, bytes + size);
  slot.pageReady.assign(static_cast<size_t>((count + slot.perPage - 1) / slot.perPage), 0);
  slot.inUse = true;
  *free = std::move(slot);
  return static_cast<int16_t>(free - tk.stores.slots.begin() + 1);
}

int StorePut(Toolkit& tk, int16_t handle, int32_t n, const void* buffer) {
  tk.ToolkitError = 0;
  StoreSlot* slot = nullptr;
  if (int r = locate(tk, handle, n, slot); r != kStoreDone) return fail(tk, r);
  makeReady(*slot, n / slot->perPage);
  std::memcpy(elementAt(*slot, n), buffer, static_cast<size_t>(slot->elementSize));
  return kStoreDone;
}

int StoreGet(Toolkit& tk, int16_t handle, int32_t n, void* buffer) {
  tk.ToolkitError = 0;
  StoreSlot* slot = nullptr;
  if (int r = locate(tk, handle, n, slot); r != kStoreDone) return fail(tk, r);
  const uint8_t* element =
      ready(*slot, n / slot->perPage) ? elementAt(*slot, n) : slot->templ.data();
  std::memcpy(buffer, element, static_cast<size_t>(slot->elementSize));
  return kStoreDone;
}

int StoreAdopt(Toolkit& tk, int16_t handle, MemoryBlock& block, int32_t filled) {
  tk.ToolkitError = 0;
  StoreSlot* slot = slotOf(tk, handle);
  if (slot == nullptr) return fail(tk, kStoreBadHandle);
  const size_t size = static_cast<size_t>(slot->elementSize);
  if (filled < 0 || filled >= slot->count ||
      block.size < static_cast<size_t>(slot->count) * size) {
    return fail(tk, kStoreOutOfRange);
  }
  slot->memory = std::move(block);
  std::fill(slot->pageReady.begin(), slot->pageReady.end(), 0);
  // The pages the bytes lie in are ready; only the elements around them need the template.
  const int32_t lastPage = filled / slot->perPage;
  std::fill(slot->pageReady.begin(), slot->pageReady.begin() + lastPage + 1, 1);
  std::memcpy(elementAt(*slot, 0), slot->templ.data(), size);
  const int32_t end = std::min((lastPage + 1) * slot->perPage, slot->count);
  for (int32_t n = filled + 1; n < end; ++n) std::memcpy(elementAt(*slot, n), slot->templ.data(), size);
  return kStoreDone;
}

int StoreElements(Toolkit& tk, int16_t handle, int32_t first, int32_t count, uint8_t*& elements) {
  tk.ToolkitError = 0;
  StoreSlot* slot = nullptr;
  if (int r = locate(tk, handle, first, slot); r != kStoreDone) return fail(tk, r);
  if (count < 0 || count > slot->count - first) return fail(tk, kStoreOutOfRange);
  if (count > 0) {
    const int32_t lastPage = (first + count - 1) / slot->perPage;
    for (int32_t page = first / slot->perPage; page <= lastPage; ++page) makeReady(*slot, page);
  }
  elements = elementAt(*slot, first);
  return kStoreDone;
}

int32_t findRecord(Toolkit& tk, const void* key, const ToolkitParams& p) {
  tk.ToolkitError = 0;
  StoreSlot* slot = slotOf(tk, p.ArrayHandle);
  if (slot == nullptr) return fail(tk, kStoreBadHandle);
  // The compared bytes stay inside the element.
  const int start = std::clamp<int>(p.Param2, 1, slot->elementSize) - 1;
  const int length = std::clamp<int>(p.Length, 0, slot->elementSize - start);
  const auto* wanted = static_cast<const uint8_t*>(key) + start;
  const bool exact = p.CaseSensitive != 0;
  const int32_t last = std::min<int32_t>(p.LastElement, slot->count - 1);
  const size_t size = static_cast<size_t>(slot->elementSize);
  for (int32_t n = std::max<int32_t>(p.ListSignature, 0); n <= last;) {
    const int32_t page = n / slot->perPage;
    const int32_t pageEnd = std::min(last, (page + 1) * slot->perPage - 1);
    if (!ready(*slot, page)) {
      // A page never written holds only the template: one comparison answers for it.
      if (fieldMatches(slot->templ.data() + start, wanted, length, exact)) return n;
      n = pageEnd + 1;
      continue;
    }
    const uint8_t* element = elementAt(*slot, n) + start;
    for (; n <= pageEnd; ++n, element += size) {
      if (fieldMatches(element, wanted, length, exact)) return n;
    }
  }
  return kStoreOutOfRange;  // none matches
}

int StoreRelease(Toolkit& tk, int16_t handle) {
  tk.ToolkitError = 0;
  StoreSlot* slot = slotOf(tk, handle);
  if (slot == nullptr) return fail(tk, kStoreBadHandle);
  *slot = StoreSlot{};
  return kStoreDone;
}

}  // namespace sslog
