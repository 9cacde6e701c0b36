#include "platform/memory.h"

#include <sys/mman.h>

#include <utility>

namespace sslog {

MemoryBlock::MemoryBlock(MemoryBlock&& other) noexcept
    : base(std::exchange(other.base, nullptr)), size(std::exchange(other.size, 0)) {}

MemoryBlock& MemoryBlock::operator=(MemoryBlock&& other) noexcept {
  if (this != &other) {
    memoryRelease(*this);
    base = std::exchange(other.base, nullptr);
    size = std::exchange(other.size, 0);
  }
  return *this;
}

MemoryBlock::~MemoryBlock() { memoryRelease(*this); }

bool memoryReserve(size_t bytes, MemoryBlock& block) {
  memoryRelease(block);
  if (bytes == 0) return false;
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) return false;
#ifdef MADV_HUGEPAGE
  // Only a hint: without huge pages the block works the same, a little slower to fill.
  ::madvise(p, bytes, MADV_HUGEPAGE);
#endif
  block.base = static_cast<uint8_t*>(p);
  block.size = bytes;
  return true;
}

void memoryRelease(MemoryBlock& block) {
  if (block.base != nullptr) ::munmap(block.base, block.size);
  block.base = nullptr;
  block.size = 0;
}

}  // namespace sslog
