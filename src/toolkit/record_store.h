#pragma once
// Arrays of fixed-size records kept in paged memory, addressed by handle and element
// number, with the result codes of the expanded-memory services they stand in for.
#include <cstddef>
#include <cstdint>

#include "toolkit/store_table.h"
#include "toolkit/toolkit.h"

namespace sslog {

// Each service works on the toolkit's own table of arrays (store_table.h, whose result
// codes it returns) and sets the error word to the code of a failure, 0 on success.

// Creates an array of ListSignature elements of Param1 bytes (Param2: -1 expanded memory,
// positive conventional memory, 0 refused), every element a copy of `templ`. Returns the
// positive handle, or a negative code with nothing kept.
int16_t StoreCreate(Toolkit& tk, const void* templ, ToolkitParams& p);

// Copies the buffer into element n, or element n into the buffer (left as it was on
// failure). 0 or a negative code.
int StorePut(Toolkit& tk, int16_t handle, int32_t n, const void* buffer);
int StoreGet(Toolkit& tk, int16_t handle, int32_t n, void* buffer);

// The array takes `block` as its memory, in place of its own: elements 1..filled already
// hold their bytes there (at n x the element size, as always), and element 0 and the rest
// of the last page become copies of the template. For a log read straight from its file
// into memory, before the terminal was taken: nothing past `filled` is taken to read as
// zeros, and nothing else is written. 0; -1 bad handle; -2 when the block is smaller than
// the array or `filled` does not fit in it (the block is left with the caller).
int StoreAdopt(Toolkit& tk, int16_t handle, MemoryBlock& block, int32_t filled);

// Elements first..first + count - 1 in place, one after the other from `elements`, for a
// pass over a whole array that must not copy each element out and back; pages never
// written are made ready first. 0, or -1 / -2 as put.
int StoreElements(Toolkit& tk, int16_t handle, int32_t first, int32_t count, uint8_t*& elements);

// The first element from ListSignature to LastElement whose bytes at Param2 (1-based) for
// Length bytes equal the same bytes of `key`, letters compared without regard to case
// unless CaseSensitive; -2 when none matches, -1 for an invalid ArrayHandle.
int32_t findRecord(Toolkit& tk, const void* key, const ToolkitParams& p);

// Frees the array; its handle becomes invalid. 0, or -1 for an invalid handle.
int StoreRelease(Toolkit& tk, int16_t handle);

}  // namespace sslog
