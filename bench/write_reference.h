#pragma once
// The benchmarks of a writer of a whole file (the log sheet, the exports) against the
// least any writer that puts its file on disk pays: the same bytes written to a new file
// with one write(), then fsync.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "bench_rig.h"
#include "paired.h"
#include "platform/files.h"

namespace sslog::bench {

// The bytes to a new file `name` with one write(), synced; 0 or the errno. The writers
// sync theirs before they put them in place, so that a power loss cannot leave the name
// with nothing behind it.
inline int writeOnce(const char* name, const std::string& bytes) {
  const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
  int error = wrote < 0 ? errno : (static_cast<size_t>(wrote) != bytes.size() ? ENOSPC : 0);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

// After the writer's first, untimed run: its bytes, read back from `written`, and the
// reference's first write of them, untimed too (the first write after the set-up waits on
// what the set-up left to the system, up to ten times as long). The failure, or "".
inline std::string takeFirstRun(const char* written, const char* plain, std::string& bytes) {
  if (!fileReadAll(written, bytes).ok()) return std::string("no ") + written;
  const int error = writeOnce(plain, bytes);
  ::unlink(plain);
  return error == 0 ? std::string()
                    : "the plain write failed: " + std::string(std::strerror(error));
}

// The reference: one write() to a new file each time (the old one removed untimed).
inline void writeBytesRuns(benchmark::State& state, Timing& t, const char* name,
                           const std::string& bytes) {
  for (auto _ : state) {
    state.PauseTiming();
    ::unlink(name);
    state.ResumeTiming();
    const auto start = Clock::now();
    const int error = writeOnce(name, bytes);
    t.add(Clock::now() - start);
    if (error != 0) {
      t.failed = true;
      state.SkipWithError(("the write failed: " + std::string(std::strerror(error))).c_str());
      break;
    }
  }
  ::unlink(name);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

// The writer under test: `once` writes `written` and gives its failure, or an empty
// string, as often as the library asks. Like the reference it writes a new file: the one
// before is removed untimed, since freeing its pages is the same work for any writer that
// replaces a file. What the timed runs wrote must be `bytes`, the reference's.
template <class Once>
void writerRuns(benchmark::State& state, Timing& t, const char* written, const std::string& bytes,
                Once&& once) {
  std::string failure;
  for (auto _ : state) {
    state.PauseTiming();
    ::unlink(written);
    state.ResumeTiming();
    const auto start = Clock::now();
    failure = once();
    t.add(Clock::now() - start);
    if (!failure.empty()) break;
  }
  std::string got;
  if (failure.empty() && (!fileReadAll(written, got).ok() || got != bytes)) {
    failure = std::string(written) + " differs from the first one written";
  }
  if (!failure.empty()) {
    t.failed = true;
    state.SkipWithError(failure.c_str());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}

// The goal's pairs: the plain write of `bytes` to `plain`, then the writer under test
// writing `written` by `once` (its failure, or an empty string), each to a new file (the
// old one removed untimed), in turns. What the writer wrote last must be `bytes`, or every
// pair is thrown away.
template <class Once>
Paired pairedWrites(int pairs, const char* plain, const char* written, const std::string& bytes,
                    Once&& once) {
  Paired p = runPairs(
      pairs,
      [&] {
        ::unlink(plain);
        return timedMs([&] { return writeOnce(plain, bytes) == 0; });
      },
      [&] {
        ::unlink(written);
        return timedMs([&] { return once().empty(); });
      });
  ::unlink(plain);
  std::string got;
  if (!fileReadAll(written, got).ok() || got != bytes) {
    std::printf("  %s differs from the first one written: its pairs are thrown away\n", written);
    p = Paired{};
  }
  return p;
}

}  // namespace sslog::bench
