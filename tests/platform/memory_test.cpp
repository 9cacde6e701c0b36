// Reserved memory: zeros until written, given back on release or when it goes out of scope;
// a file read into it, which is then the program's own copy.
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
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block.base) % (size_t{2} << 20), 0u);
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

// A file whose bytes tell their offset apart, of about `bytes` bytes.
std::string textOf(size_t bytes) {
  std::string data;
  for (size_t i = 0; data.size() < bytes; ++i) data += std::to_string(i) + ",";
  return data;
}

struct OpenedFile {
  int fd = -1;
  explicit OpenedFile(const std::string& data) {
    EXPECT_TRUE(fileReplace("read.dat", data).ok());
    fd = ::open("read.dat", O_RDONLY | O_CLOEXEC);
  }
  ~OpenedFile() { ::close(fd); }
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;
};

// A small file (one part), one of two parts, and one of four with a last part that ends
// inside a huge page: read at byte 49 of a block, the file's bytes are there, with zeros
// before and after them. The block is the program's own: the file cut to nothing and
// written with other bytes afterwards changes nothing in it, and touching it is safe.
TEST(Memory, AFileReadIntoABlockIsTheProgramsOwnCopy) {
  constexpr size_t kMb = size_t{1} << 20;
  for (const size_t bytes : {size_t{3 * 4096 + 100}, 9 * kMb + 123, 18 * kMb + 4097}) {
    SCOPED_TRACE(bytes);
    const std::string data = textOf(bytes);
    OpenedFile file(data);
    ASSERT_GE(file.fd, 0);
    MemoryBlock block;
    ASSERT_TRUE(memoryReserve(49 + data.size() + 8192, block));
    size_t got = 0;
    ASSERT_EQ(memoryReadFile(block, 49, file.fd, data.size(), got), 0);
    EXPECT_EQ(got, data.size());
    const auto seen = [&] {
      return std::string(reinterpret_cast<const char*>(block.base + 49), data.size());
    };
    EXPECT_TRUE(seen() == data);
    EXPECT_EQ(block.base[48], 0);
    EXPECT_EQ(block.base[49 + data.size()], 0);
    ASSERT_EQ(::truncate("read.dat", 0), 0);
    EXPECT_TRUE(seen() == data) << "a file cut short";
    ASSERT_TRUE(fileReplace("read.dat", std::string(data.size(), 'x')).ok());
    EXPECT_TRUE(seen() == data) << "a file written over";
  }
}

// The file shorter than asked: what it has, and how much. A read that fails (a folder
// cannot be read), a bad descriptor and a range past the block: their errors.
TEST(Memory, AShortFileAndAFailedReadSayWhatTheyGot) {
  const std::string data = textOf(5000);
  OpenedFile file(data);
  ASSERT_GE(file.fd, 0);
  MemoryBlock block;
  ASSERT_TRUE(memoryReserve(size_t{12} << 20, block));
  size_t got = 1;
  ASSERT_EQ(memoryReadFile(block, 0, file.fd, size_t{9} << 20, got), 0);
  EXPECT_EQ(got, data.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.base), got), data);
  const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  EXPECT_EQ(memoryReadFile(block, 0, folder, size_t{9} << 20, got), EISDIR);
  ::close(folder);
  EXPECT_EQ(memoryReadFile(block, 0, -1, 100, got), EBADF);
  EXPECT_EQ(memoryReadFile(block, 100, file.fd, block.size, got), EINVAL);
  MemoryBlock none;
  EXPECT_EQ(memoryReadFile(none, 0, file.fd, 100, got), EINVAL);
}

// The release gives back the whole reservation, also after a move.
TEST(Memory, TheReleaseGivesBackTheWholeReservation) {
  MemoryBlock block;
  ASSERT_TRUE(memoryReserve(size_t{5} << 20, block));
  block.base[0] = 'a';
  block.base[block.size - 1] = 'z';
  uint8_t* const region = block.region;
  const size_t regionSize = block.regionSize;
  MemoryBlock moved = std::move(block);
  EXPECT_EQ(block.region, nullptr);
  EXPECT_EQ(moved.base[moved.size - 1], 'z');
  memoryRelease(moved);
  EXPECT_EQ(moved.region, nullptr);
  EXPECT_EQ(moved.regionSize, 0u);
  EXPECT_TRUE(unmapped(region, regionSize));
}

}  // namespace
}  // namespace sslog
