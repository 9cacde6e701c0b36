#include "platform/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

namespace sslog {
namespace {

size_t roundUp(size_t bytes, size_t page) { return (bytes + page - 1) / page * page; }

// Fresh anonymous memory over [start, start + bytes), in place of whatever was there.
bool freshMemory(uint8_t* start, size_t bytes) {
  return ::mmap(start, bytes, PROT_READ | PROT_WRITE,
                MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED, -1, 0) != MAP_FAILED;
}

}  // namespace

MemoryBlock::MemoryBlock(MemoryBlock&& other) noexcept
    : base(std::exchange(other.base, nullptr)),
      size(std::exchange(other.size, 0)),
      region(std::exchange(other.region, nullptr)),
      regionSize(std::exchange(other.regionSize, 0)) {}

MemoryBlock& MemoryBlock::operator=(MemoryBlock&& other) noexcept {
  if (this != &other) {
    memoryRelease(*this);
    base = std::exchange(other.base, nullptr);
    size = std::exchange(other.size, 0);
    region = std::exchange(other.region, nullptr);
    regionSize = std::exchange(other.regionSize, 0);
  }
  return *this;
}

MemoryBlock::~MemoryBlock() { memoryRelease(*this); }

size_t memoryPageSize() {
  const long page = ::sysconf(_SC_PAGESIZE);
  return page > 0 ? static_cast<size_t>(page) : 4096;
}

bool memoryReserve(size_t bytes, MemoryBlock& block) {
  return memoryReserveLeading(bytes, 0, block);
}

bool memoryReserveLeading(size_t bytes, size_t lead, MemoryBlock& block) {
  memoryRelease(block);
  const size_t page = memoryPageSize();
  if (bytes == 0 || lead > page) return false;
  const size_t skip = lead == 0 ? 0 : page - lead;
  const size_t total = roundUp(skip + bytes, page);
  void* p = ::mmap(nullptr, total, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) return false;
#ifdef MADV_HUGEPAGE
  // Only a hint: without huge pages the block works the same, a little slower to fill.
  ::madvise(p, total, MADV_HUGEPAGE);
#endif
  block.region = static_cast<uint8_t*>(p);
  block.regionSize = total;
  block.base = block.region + skip;
  block.size = bytes;
  return true;
}

int memoryMapFile(MemoryBlock& block, size_t at, int fd, size_t length) {
  const size_t page = memoryPageSize();
  if (block.base == nullptr || length == 0 || at > block.size) return EINVAL;
  uint8_t* start = block.base + at;
  const size_t mapped = roundUp(length, page);
  const size_t room = block.regionSize - static_cast<size_t>(start - block.region);
  if (reinterpret_cast<uintptr_t>(start) % page != 0 || mapped > room) return EINVAL;
  if (::mmap(start, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, fd, 0) == MAP_FAILED) {
    const int error = errno;
    // A fixed mapping that failed may have taken the old one away with it.
    if (!freshMemory(start, mapped)) memoryRelease(block);
    return error;
  }
  int error = EINVAL;  // a system that cannot read the pages in ahead
#ifdef MADV_POPULATE_READ
  if (::madvise(start, length, MADV_POPULATE_READ) == 0) return 0;
  error = errno;
#endif
  // Pages that cannot be read (EFAULT: a touch would fault) are not left in the block.
  if (!freshMemory(start, mapped)) memoryRelease(block);
  return error;
}

void memoryRelease(MemoryBlock& block) {
  if (block.region != nullptr) ::munmap(block.region, block.regionSize);
  block.base = nullptr;
  block.size = 0;
  block.region = nullptr;
  block.regionSize = 0;
}

}  // namespace sslog
