#pragma once
// A pass over a large block split into parts done at once, each part on a thread of its
// own: for the start-up's read of the log and its first count, where the work on each part
// is independent and the whole would otherwise be paid for in one thread. The program
// itself stays single-threaded: every part has ended when the call returns, and a part
// touches nothing but its own share of the data.
#include <cstddef>
#include <functional>

namespace sslog {

// At most this many parts: more only fight over the memory bus.
constexpr size_t kMaxParallelParts = 4;

// Runs part(0) .. part(count - 1), at once where threads can be had, and returns when all
// have ended; part 0 runs on the calling thread. Where no thread can be had the parts run
// one after another here, with the same result.
void runInParts(size_t count, const std::function<void(size_t)>& part);

}  // namespace sslog
