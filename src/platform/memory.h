#pragma once
// Large blocks of memory for the contact store: address space reserved at once, memory
// taken by the system only where the program writes. Where the system offers it, the
// block is backed by huge pages, so filling a large log costs few page faults. The block
// is the program's own memory: once a file has been read into it, nothing another program
// does to that file reaches it.
#include <cstddef>
#include <cstdint>

namespace sslog {

struct MemoryBlock {
  uint8_t* base = nullptr;  // reads as zeros until written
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
// lies on a huge-page boundary, so that the block's huge pages start at its first byte.
bool memoryReserve(size_t bytes, MemoryBlock& block);

// Reads the first `length` bytes of the open file `fd` into base + `at` (inside the block)
// with pread, a large file in a few parts at once, each by a thread of its own: the
// system's work for fresh memory (finding and clearing each page) is most of the cost of
// such a read, and the parts share it. Returns when every part has ended: 0, or the errno
// of the first part that failed. `got` is how many bytes from the start the file had (short
// only where the file ends early).
int memoryReadFile(MemoryBlock& block, size_t at, int fd, size_t length, size_t& got);

// Gives the whole reservation back; the block is empty afterwards.
void memoryRelease(MemoryBlock& block);

}  // namespace sslog
