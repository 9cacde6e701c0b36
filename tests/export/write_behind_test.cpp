// An export's blocks written on a thread of their own while the next are made: the file
// holds every block once and in order, as the blocks written as they are made would, and
// the first failure is kept with nothing written after it while the making runs to its end.
#include "export/write_behind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "core/block_out.h"
#include "platform/file_faults.h"
#include "platform/files.h"

namespace sslog {
namespace {

constexpr size_t kBlock = BlockOut::kBlockBytes;

// Bytes that say where they stand, so that a lost, doubled or moved block shows.
std::string piece(size_t start, size_t size) {
  std::string s(size, ' ');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>('a' + (start + i) % 251 % 26);
  return s;
}

// Many more blocks than are in hand at once.
const std::string& allBytes() {
  static const std::string bytes = piece(0, (3 * kBlocksInHand + 1) * kBlock + 12345);
  return bytes;
}

// allBytes() made in pieces both ways: lines put in room() and given back in part, and
// texts, one longer than a block. The bytes are made beforehand, so that the making runs
// ahead of the writing and blocks wait their turn.
std::string makePieces(BlockOut& out) {
  const std::string_view all = allBytes();
  size_t made = 0;
  for (size_t i = 0; made < all.size(); ++i) {
    const size_t size = std::min(i == 41 ? kBlock + 7 : 1 + (i * 7919) % 150000, all.size() - made);
    const std::string_view s = all.substr(made, size);
    if (i % 2 == 0) {
      s.copy(out.room(size + 11), size);
      out.unused(11);
    } else {
      out.text(s);
    }
    made += size;
  }
  return std::string(all);
}

TEST(WriteBehind, TheFileHoldsEveryBlockOnceInOrderAsTheBlocksWrittenAsMadeDo) {
  std::string made, madeHere;
  FileResult behind, here;
  {
    OpenFile file;
    ASSERT_TRUE(fileOpenWrite("behind", file).ok());
    behind = writeBehind(file, [&](BlockOut& out) { made = makePieces(out); });
  }
  {
    OpenFile file;
    ASSERT_TRUE(fileOpenWrite("here", file).ok());
    BlockOut out(blocksInto(file, here));
    madeHere = makePieces(out);
    out.flush();
  }
  ASSERT_TRUE(behind.ok()) << behind.message;
  ASSERT_TRUE(here.ok()) << here.message;
  std::string held, heldHere;
  ASSERT_TRUE(fileReadAll("behind", held).ok());
  ASSERT_TRUE(fileReadAll("here", heldHere).ok());
  EXPECT_TRUE(held == made) << held.size() << " bytes of " << made.size();
  EXPECT_TRUE(held == heldHere);
}

TEST(WriteBehind, TheFirstFailureIsKeptNothingFollowsItAndTheMakingEnds) {
  struct Case {
    int failingWrite;  // 1 for the first block's
    int error;
  };
  // A failure before any block is back, one while the making waits for a block, the last.
  const int blocks = static_cast<int>(3 * kBlocksInHand);
  const Case cases[] = {{1, EIO}, {3, ENOSPC}, {blocks, EFBIG}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failingWrite);
    const std::string name = "failing" + std::to_string(c.failingWrite);
    FileFaults faults;
    faults.fail(FileCall::Write, c.failingWrite, c.error, name);
    int made = 0;
    FileResult wrote;
    {
      OpenFile file;
      ASSERT_TRUE(fileOpenWrite(&faults, name, file).ok());
      wrote = writeBehind(file, [&](BlockOut& out) {
        for (; made < blocks; ++made) {
          out.text(std::string_view(allBytes()).substr(static_cast<size_t>(made) * kBlock, kBlock));
        }
      });
    }
    EXPECT_EQ(made, blocks);
    EXPECT_EQ(wrote.error, c.error);
    std::string held;
    ASSERT_TRUE(fileReadAll(name, held).ok());
    EXPECT_TRUE(held == allBytes().substr(0, static_cast<size_t>(c.failingWrite - 1) * kBlock))
        << held.size() << " bytes";
  }
}

}  // namespace
}  // namespace sslog
