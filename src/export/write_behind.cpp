#include "export/write_behind.h"

#include <fcntl.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace sslog {
namespace {

struct Block {
  std::vector<char> bytes;
  size_t used = 0;
};

// What the making and the writing share, under the one lock.
struct Handover {
  std::mutex lock;
  std::condition_variable changed;
  std::deque<Block> full;                // made, in order, to be written
  std::vector<std::vector<char>> empty;  // written, to be filled again
  size_t made = 0;                       // blocks there are, all told
  bool ended = false;                    // the making has handed on its last block
};

// The writing thread: each full block in turn, until the making has ended and none is
// left. The failure is the writer's alone until the thread is joined.
void writeBlocks(Handover& h, OpenFile& file, FileResult& wrote) {
  int64_t at = 0;
  for (;;) {
    Block b;
    {
      std::unique_lock<std::mutex> held(h.lock);
      h.changed.wait(held, [&] { return !h.full.empty() || h.ended; });
      if (h.full.empty()) return;
      b = std::move(h.full.front());
      h.full.pop_front();
    }
    if (wrote.ok()) wrote = fileWriteAt(file, at, b.bytes.data(), b.used);
    // The disk set to work on the block now, not all at once at the sync that ends the
    // file: only a hint, whose failure the sync reports if it matters.
    if (wrote.ok())
      ::sync_file_range(file.fd, at, static_cast<off_t>(b.used), SYNC_FILE_RANGE_WRITE);
    at += static_cast<int64_t>(b.used);
    {
      const std::lock_guard<std::mutex> held(h.lock);
      h.empty.push_back(std::move(b.bytes));
    }
    h.changed.notify_all();
  }
}

// The making's side: the full block queued, an empty one back, a new one while fewer
// than kBlocksInHand are about.
std::vector<char> handOn(Handover& h, std::vector<char> full, size_t used) {
  std::unique_lock<std::mutex> held(h.lock);
  h.full.push_back(Block{std::move(full), used});
  h.changed.notify_all();
  if (h.empty.empty() && h.made < kBlocksInHand) {
    ++h.made;
    held.unlock();
    return std::vector<char>(BlockOut::kBlockBytes);
  }
  h.changed.wait(held, [&] { return !h.empty.empty(); });
  std::vector<char> next = std::move(h.empty.back());
  h.empty.pop_back();
  return next;
}

// Tells the writer the making has ended, however it ended, and waits for the writer's end.
struct EndOfMaking {
  Handover& h;
  std::jthread& writer;
  ~EndOfMaking() {
    {
      const std::lock_guard<std::mutex> held(h.lock);
      h.ended = true;
    }
    h.changed.notify_all();
    writer.join();
  }
};

}  // namespace

FileResult writeBehind(OpenFile& file, const std::function<void(BlockOut&)>& make) {
  FileResult wrote;
  Handover h;
  h.made = 1;  // the BlockOut's own
  std::jthread writer;
  try {
    writer = std::jthread([&] { writeBlocks(h, file, wrote); });
  } catch (const std::system_error&) {
    BlockOut out(blocksInto(file, wrote));
    make(out);
    out.flush();
    return wrote;
  }
  {
    const EndOfMaking end{h, writer};
    BlockOut out(
        [&h](std::vector<char> full, size_t used) { return handOn(h, std::move(full), used); });
    make(out);
    out.flush();
  }
  return wrote;
}

}  // namespace sslog
