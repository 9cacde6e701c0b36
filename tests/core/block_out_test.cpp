// The block writer the log sheet and the exports are made with: every byte out once and
// in order, what room() gave never split between two blocks, and a file that takes the
// blocks in turn with the first failure kept.
#include "core/block_out.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_faults.h"

namespace sslog {
namespace {

constexpr size_t kBlock = BlockOut::kBlockBytes;

// A piece of `size` bytes that says where it starts, so that a lost, doubled or moved
// byte shows.
std::string piece(size_t start, size_t size) {
  std::string s(size, ' ');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>('a' + (start + i) % 26);
  return s;
}

TEST(BlockOut, EveryByteComesOutOnceInOrderAndAPieceIsNeverSplit) {
  struct Put {
    size_t size;
    bool byRoom;    // room() filled, the rest given back; else text()
    size_t unused;  // of a room(), not filled
  };
  // Pieces that end just short of a block, exactly on it and over it; a text longer than
  // a block; a room() given back in part at a block's end.
  const std::vector<Put> puts = {
      {kBlock - 10, false, 0}, {10, true, 0},          {1, false, 0},   {kBlock - 1, true, 3},
      {7, false, 0},           {kBlock + 5, false, 0}, {100, true, 40}, {kBlock, true, 0},
      {0, false, 0},           {12, true, 12},         {5, false, 0},
  };
  // The blocks as bytes taken before the block is filled again, and handed on whole for
  // an empty one (which starts full of bytes of its own, so that one left over shows).
  for (const bool handedOn : {false, true}) {
    SCOPED_TRACE(handedOn ? "handed on whole" : "taken as bytes");
    std::vector<std::string> blocks;
    std::string expected;
    std::vector<size_t> pieceEnds;  // where each piece ends in the whole
    size_t longFrom = 0;            // where the text longer than a block starts
    {
      const auto take = [&](const char* data, size_t size) { blocks.emplace_back(data, size); };
      const BlockOut::Pass pass = [&](std::vector<char> full, size_t used) {
        EXPECT_EQ(full.size(), kBlock);
        take(full.data(), used);
        return std::vector<char>(kBlock, '#');
      };
      BlockOut out = handedOn ? BlockOut(pass) : BlockOut(BlockOut::Emit(take));
      for (const Put& p : puts) {
        const std::string s = piece(expected.size(), p.size - p.unused);
        if (p.size > kBlock) longFrom = expected.size();
        if (p.byRoom) {
          char* at = out.room(p.size);
          s.copy(at, s.size());
          out.unused(p.unused);
        } else {
          out.text(s);
        }
        expected += s;
        pieceEnds.push_back(expected.size());
      }
      out.flush();
      out.flush();  // nothing more: no empty block
    }
    std::string whole;
    for (const std::string& b : blocks) {
      EXPECT_FALSE(b.empty());
      // Only a text longer than a block goes out whole at its own size, where the bytes
      // are taken; a block handed on whole holds no more than its size, and the long text
      // fills more than one.
      if (b.size() > kBlock) {
        EXPECT_FALSE(handedOn);
        EXPECT_EQ(b.size(), kBlock + 5);
      }
      whole += b;
      const bool inLongText = whole.size() > longFrom && whole.size() < longFrom + kBlock + 5;
      EXPECT_TRUE((handedOn && inLongText) ||
                  std::find(pieceEnds.begin(), pieceEnds.end(), whole.size()) != pieceEnds.end())
          << "a block ends inside a piece, at " << whole.size();
    }
    EXPECT_TRUE(whole == expected) << whole.size() << " bytes of " << expected.size();
  }
}

TEST(BlockOut, AFileTakesTheBlocksInTurnAndKeepsTheFirstFailure) {
  struct Case {
    const char* name;
    int failingWrite;  // 0: none
    int error;
    const char* file;  // what the file holds after the three blocks
  };
  const Case cases[] = {
      {"AllWritten", 0, 0, "first,second,third"},
      // A later block written fine must not hide the failure before it, nor be written
      // into the hole it would leave.
      {"FirstFails", 1, EIO, ""},
      {"SecondFails", 2, ENOSPC, "first,"},
      {"LastFails", 3, EFBIG, "first,second,"},
  };
  for (const Case& c : cases) {
    const std::string name = std::string("blocks_") + c.name;
    FileFaults faults;
    if (c.failingWrite != 0) faults.fail(FileCall::Write, c.failingWrite, c.error, name);
    FileResult wrote;
    {
      OpenFile file;
      ASSERT_TRUE(fileOpenWrite(&faults, name, file).ok()) << c.name;
      const BlockOut::Emit emit = blocksInto(file, wrote);
      for (const std::string_view b : {"first,", "second,", "third"}) emit(b.data(), b.size());
    }
    EXPECT_EQ(wrote.error, c.error) << c.name;
    std::string held;
    ASSERT_TRUE(fileReadAll(name, held).ok()) << c.name;
    EXPECT_EQ(held, c.file) << c.name;
  }
}

}  // namespace
}  // namespace sslog
