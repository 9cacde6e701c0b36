#pragma once
// Large blocks of memory for the contact store: address space reserved at once, memory
// taken by the system only where the program writes. Where the system offers it, the
// block is backed by huge pages, so filling a large log costs few page faults. A file can
// be mapped into part of a block as a private copy, so that a log read at start-up costs
// no copy and no fresh pages: the program's writes change only its own copy of a page.
#include <cstddef>
#include <cstdint>

namespace sslog {

struct MemoryBlock {
  uint8_t* base = nullptr;  // reads as zeros until written, where no file is mapped
  size_t size = 0;
  uint8_t* region = nullptr;  // the whole reservation base lies in, given back whole
  size_t regionSize = 0;
  MemoryBlock() = default;
  MemoryBlock(const MemoryBlock&) = delete;
  MemoryBlock& operator=(const MemoryBlock&) = delete;
  MemoryBlock(MemoryBlock&& other) noexcept;
  MemoryBlock& operator=(MemoryBlock&& other) noexcept;
  ~MemoryBlock();
};

// The system's page size.
size_t memoryPageSize();

// Reserves `bytes` (more than 0); false when the address space cannot be had. The base
// lies on a page boundary.
bool memoryReserve(size_t bytes, MemoryBlock& block);

// The same, but base + `lead` lies on a page boundary (`lead` up to a page): for a block
// whose bytes from there on are to be a file mapped with memoryMapFile.
bool memoryReserveLeading(size_t bytes, size_t lead, MemoryBlock& block);

// Maps the first `length` bytes (more than 0) of the open file `fd` at base + `at`, which
// must lie on a page boundary with the mapping inside the block, as a private copy: a
// write into it changes the program's own copy of that page, never the file. Every page
// is read in here, so a file that cannot be read fails now and not at some later touch.
// 0, or the errno of the failure (EINVAL also where the system cannot map or read in a
// file this way); on failure the range is fresh memory again, reading as zeros.
//
// While the mapping lives, a page the program has not written shows the file as it is
// now: the program's own writes to the file are safe when they write what the block
// holds there, or lie past the file's end at the mapping, and never cut the file shorter
// than it was. Another program that cuts the file short makes a touch of a page past its
// new end fault (SIGBUS); one that rewrites it changes the pages not yet written here.
int memoryMapFile(MemoryBlock& block, size_t at, int fd, size_t length);

// Gives the whole reservation back, the mapped file with it; the block is empty afterwards.
void memoryRelease(MemoryBlock& block);

}  // namespace sslog
