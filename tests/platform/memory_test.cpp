// Reserved memory: zeros until written, given back on release or when it goes out of scope.
#include "platform/memory.h"

#include <gtest/gtest.h>

#include <utility>

namespace sslog {
namespace {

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

}  // namespace
}  // namespace sslog
