#pragma once
// The contact store's size comes from the free memory at start: one element a 50 bytes
// free (49-byte records, so it always fits), at most 999999 elements.
#include <cstdint>

#include "core/contest_data.h"

namespace sslog {

// Below this much free memory the console bell warns that the log may not fit.
constexpr int32_t kLowMemoryBytes = 620000;

// Elements for a free-memory figure: free / 50 rounded, halves to even, capped.
int32_t capacityForFreeBytes(int32_t freeBytes);

// Sizes and creates the store: sets capacity and storeHandle, leaves the record buffer
// blank. A failed creation is shown as "error -1 declaring array" and the program goes on.
void createRecordStore(Logger& lg);

// Frees the store; a failure is shown as "Error -1 while releasing array.".
int releaseRecordStore(Logger& lg);

}  // namespace sslog
