#pragma once
// An export's blocks written into its file on a thread of their own while the next ones
// are made: for a full log the making takes about as long as the writing, and the two
// overlap instead of following one another. The blocks are handed over whole, never
// copied; a few are in hand at once, and the making waits only when all of them are.
#include <cstddef>
#include <functional>

#include "core/block_out.h"
#include "platform/files.h"

namespace sslog {

// Blocks in hand at once: one being made, the rest waiting or being written.
constexpr size_t kBlocksInHand = 4;

// make(out) run here, every block it hands on written into `file` from its start, in
// turn, on a thread that has ended when the call returns. The first failure, or ok: after
// one nothing more is written, while the making still runs to its end. Where no thread
// can be had the blocks are written here, as they are made.
FileResult writeBehind(OpenFile& file, const std::function<void(BlockOut&)>& make);

}  // namespace sslog
