#pragma once
// Large blocks of memory for the contact store: address space reserved at once, memory
// taken by the system only where the program writes. Where the system offers it, the
// block is backed by huge pages, so filling a large log costs few page faults.
#include <cstddef>
#include <cstdint>

namespace sslog {

struct MemoryBlock {
  uint8_t* base = nullptr;  // reads as zeros until written
  size_t size = 0;
  MemoryBlock() = default;
  MemoryBlock(const MemoryBlock&) = delete;
  MemoryBlock& operator=(const MemoryBlock&) = delete;
  MemoryBlock(MemoryBlock&& other) noexcept;
  MemoryBlock& operator=(MemoryBlock&& other) noexcept;
  ~MemoryBlock();
};

// Reserves `bytes` (more than 0); false when the address space cannot be had.
bool memoryReserve(size_t bytes, MemoryBlock& block);

// Gives the block back; it is empty afterwards.
void memoryRelease(MemoryBlock& block);

}  // namespace sslog
