#include "platform/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/parallel.h"

namespace sslog {
namespace {

// The size of a huge page on the systems this runs on.
constexpr size_t kHugePage = size_t{2} << 20;
// A read split into parts, none smaller than a huge page.
constexpr size_t kMinPart = kHugePage;

size_t roundUp(size_t bytes, size_t unit) { return (bytes + unit - 1) / unit * unit; }

struct Part {
  size_t from = 0;  // file offset, and offset from the destination
  size_t to = 0;
  size_t got = 0;  // bytes read from `from` on
  int error = 0;
};

// One part of the file, read until it is whole, the file ends or a read fails.
void readPart(int fd, uint8_t* dest, Part& part) {
  while (part.from + part.got < part.to) {
    const size_t at = part.from + part.got;
    const ssize_t n = ::pread(fd, dest + at, part.to - at, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) part.error = errno;
    if (n <= 0) return;
    part.got += static_cast<size_t>(n);
  }
}

// The parts of a read of `length` bytes into memory that starts `lead` bytes into a huge
// page: each part ends on a huge-page boundary of that memory but the last, so that no two
// threads fill the same page.
std::vector<Part> partsOf(size_t length, size_t lead) {
  const size_t count = std::clamp<size_t>(length / kMinPart, 1, kMaxParallelParts);
  const size_t each = roundUp((lead + length + count - 1) / count, kHugePage);
  std::vector<Part> parts;
  for (size_t from = 0, end = each - lead; from < length; from = end, end += each) {
    parts.push_back({from, std::min(length, end), 0, 0});
  }
  return parts;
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
  memoryRelease(block);
  if (bytes == 0) return false;
  // A huge page more than asked for, so that the base can move up to a boundary.
  const size_t total = roundUp(bytes, memoryPageSize()) + kHugePage;
  void* p = ::mmap(nullptr, total, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) return false;
#ifdef MADV_HUGEPAGE
  // Only a hint: without huge pages the block works the same, a little slower to fill.
  ::madvise(p, total, MADV_HUGEPAGE);
#endif
  block.region = static_cast<uint8_t*>(p);
  block.regionSize = total;
  block.base = block.region + (kHugePage - reinterpret_cast<uintptr_t>(p) % kHugePage) % kHugePage;
  block.size = bytes;
  return true;
}

int memoryReadFile(MemoryBlock& block, size_t at, int fd, size_t length, size_t& got) {
  got = 0;
  if (block.base == nullptr || at > block.size || length > block.size - at) return EINVAL;
  if (length == 0) return 0;
  uint8_t* dest = block.base + at;
  std::vector<Part> parts = partsOf(length, reinterpret_cast<uintptr_t>(dest) % kHugePage);
  runInParts(parts.size(), [&](size_t i) { readPart(fd, dest, parts[i]); });
  for (const Part& part : parts) {
    if (part.error != 0) return part.error;
    got += part.got;
    if (part.from + part.got < part.to) break;  // the file ends in this part
  }
  return 0;
}

void memoryRelease(MemoryBlock& block) {
  if (block.region != nullptr) ::munmap(block.region, block.regionSize);
  block.base = nullptr;
  block.size = 0;
  block.region = nullptr;
  block.regionSize = 0;
}

}  // namespace sslog
