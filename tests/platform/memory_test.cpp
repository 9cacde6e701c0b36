// Reserved memory: zeros until written, given back on release or when it goes out of scope;
// a file mapped into it as a private copy.
#include "platform/memory.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/files.h"

namespace sslog {
namespace {

// True when no page of [start, start + bytes) is mapped in the process any more.
bool unmapped(const uint8_t* start, size_t bytes) {
  unsigned char resident[1];
  const size_t page = memoryPageSize();
  for (size_t at = 0; at < bytes; at += page) {
    void* p = const_cast<uint8_t*>(start + at);
    if (::mincore(p, page, resident) == 0 || errno != ENOMEM) return false;
  }
  return true;
}

TEST(Memory, AReservedBlockReadsAsZerosHoldsWhatIsWrittenAndIsGivenBack) {
  MemoryBlock block;
  EXPECT_FALSE(memoryReserve(0, block));
  EXPECT_EQ(block.base, nullptr);
  // The address space of a full store: only the pages written take memory.
  constexpr size_t kBytes = size_t{999999} * 49;
  ASSERT_TRUE(memoryReserve(kBytes, block));
  ASSERT_NE(block.base, nullptr);
  EXPECT_EQ(block.size, kBytes);
  EXPECT_EQ(block.base[0], 0);
  EXPECT_EQ(block.base[kBytes - 1], 0);
  block.base[kBytes - 1] = 'x';
  MemoryBlock moved = std::move(block);
  EXPECT_EQ(block.base, nullptr);
  EXPECT_EQ(moved.base[kBytes - 1], 'x');
  memoryRelease(moved);
  EXPECT_EQ(moved.base, nullptr);
  EXPECT_EQ(moved.size, 0u);
}

// A file of three pages and a bit, its bytes telling their offset apart.
std::string pagesOfText(size_t page) {
  std::string data;
  for (size_t i = 0; data.size() < 3 * page + 100; ++i) data += std::to_string(i) + ",";
  return data;
}

struct MappedFile {
  int fd = -1;
  explicit MappedFile(const std::string& data) {
    EXPECT_TRUE(fileReplace("mapped.dat", data).ok());
    fd = ::open("mapped.dat", O_RDONLY | O_CLOEXEC);
  }
  ~MappedFile() { ::close(fd); }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
};

// With a lead of 49 bytes, byte 49 (where the file goes) is on a page boundary and byte 0
// lies in fresh memory before it; the mapped bytes are the file's, the rest of their last
// page zeros, what follows fresh memory; a write changes the block's copy, not the file;
// the release gives back the whole reservation, the mapping with it.
TEST(Memory, AFileMappedIntoABlockIsAPrivateCopyGivenBackWithIt) {
  const size_t page = memoryPageSize();
  const std::string data = pagesOfText(page);
  MappedFile file(data);
  ASSERT_GE(file.fd, 0);
  MemoryBlock block;
  EXPECT_FALSE(memoryReserveLeading(100, page + 1, block));
  const size_t bytes = 49 + 8 * page;
  ASSERT_TRUE(memoryReserveLeading(bytes, 49, block));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block.base + 49) % page, 0u);
  EXPECT_EQ(block.size, bytes);
  EXPECT_LE(block.region, block.base);
  EXPECT_GE(block.region + block.regionSize, block.base + bytes);
  ASSERT_EQ(memoryMapFile(block, 49, file.fd, data.size()), 0);
  const std::string seen(reinterpret_cast<const char*>(block.base + 49), data.size());
  EXPECT_EQ(seen, data);
  EXPECT_EQ(block.base[48], 0);
  const size_t mappedEnd = (data.size() + page - 1) / page * page;
  EXPECT_EQ(block.base[49 + data.size()], 0);  // past the file, in its last page
  EXPECT_EQ(block.base[49 + mappedEnd], 0);    // the next page: fresh memory
  block.base[49 + mappedEnd] = 'f';
  block.base[49 + page + 5] = '#';
  EXPECT_EQ(block.base[49 + page + 5], '#');
  std::string after;
  ASSERT_TRUE(fileReadAll("mapped.dat", after).ok());
  EXPECT_EQ(after, data);
  uint8_t* const region = block.region;
  const size_t regionSize = block.regionSize;
  MemoryBlock moved = std::move(block);
  EXPECT_EQ(block.region, nullptr);
  EXPECT_EQ(moved.base[49 + page + 5], '#');
  memoryRelease(moved);
  EXPECT_EQ(moved.region, nullptr);
  EXPECT_EQ(moved.regionSize, 0u);
  EXPECT_TRUE(unmapped(region, regionSize));
}

// A mapping that cannot be read in whole (pages past the file's end would fault), one off a
// page boundary, and one that would reach past the block are refused; the range stays
// fresh memory, reading as zeros and taking writes.
TEST(Memory, AMappingThatCannotBeHadLeavesFreshMemory) {
  const size_t page = memoryPageSize();
  const std::string data = pagesOfText(page);
  MappedFile file(data);
  ASSERT_GE(file.fd, 0);
  MemoryBlock block;
  ASSERT_TRUE(memoryReserveLeading(49 + 16 * page, 49, block));
  EXPECT_EQ(memoryMapFile(block, 49, file.fd, data.size() + 2 * page), EFAULT);
  EXPECT_EQ(memoryMapFile(block, 50, file.fd, data.size()), EINVAL);
  EXPECT_EQ(memoryMapFile(block, 49 + 14 * page, file.fd, data.size()), EINVAL);
  EXPECT_EQ(memoryMapFile(block, 49, -1, data.size()), EBADF);
  ASSERT_NE(block.base, nullptr);
  for (size_t at : {size_t{49}, 49 + page, 49 + data.size()}) {
    EXPECT_EQ(block.base[at], 0) << at;
    block.base[at] = 'w';
    EXPECT_EQ(block.base[at], 'w') << at;
  }
}

}  // namespace
}  // namespace sslog
