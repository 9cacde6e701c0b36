// The contact store with a full log: 999998 contacts, the most a store of the largest
// capacity holds, 49 MB in ss.dat.
//   BM_ReadFileOnce     the file read through once with read(), 1 MB at a time: the least
//                       any loader has to pay
//   BM_LoadContestData  the same file loaded into a fresh store, as at start
//   BM_FillFreshPages   for comparison: the same memory from the ordinary heap, 16 KB at a
//                       time, each filled once; what the system's 4 KB pages cost without
//                       the huge pages the store asks for
//   BM_FindRecordMiss   one search of the whole store for a call that is not in it, as the
//                       duplicate check does for every new call
// Goals: the load takes at most 3 times the plain read, and a search under 10 ms. The
// program measures both goals beside the benchmark figures, prints them at the end and
// exits with 1, after a "GOAL MISSED" line, when one is missed.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_rig.h"
#include "core/contest_data.h"
#include "core/contest_file.h"
#include "core/store_sizing.h"
#include "platform/headless/headless.h"
#include "sample_log.h"
#include "toolkit/record_store.h"
#include "toolkit/store_table.h"
#include "toolkit/toolkit.h"

namespace sslog::bench {
namespace {

constexpr double kLoadToReadGoal = 3.0;
constexpr double kFindGoalSeconds = 0.010;
constexpr int64_t kFileBytes = int64_t{kFullLogContacts} * kRecordSize;

struct Figures {
  Timing read, load, fill, find;
};

// Bytes read from the file, or -1.
int64_t readWholeFile(const char* name, std::vector<char>& buffer) {
  const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  int64_t total = 0;
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) total = -1;
    if (got <= 0) break;
    total += got;
  }
  ::close(fd);
  return total;
}

void readFileOnce(benchmark::State& state, Timing& t) {
  std::vector<char> buffer(size_t{1} << 20);
  for (auto _ : state) {
    const auto start = Clock::now();
    const int64_t got = readWholeFile(kContestFile, buffer);
    t.add(Clock::now() - start);
    if (got != kFileBytes) {
      t.failed = true;
      state.SkipWithError("ss.dat could not be read whole");
      break;
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(state.iterations() * kFileBytes);
}

// Loads ss.dat into the rig's store; an empty text, or what went wrong.
std::string loadInto(Rig& rig, Clock::duration& took) {
  FileResult r;
  const auto start = Clock::now();
  const ProgramExit end = runHeadless(rig.m, [&](Machine&) { r = loadContestData(rig.lg); });
  took = Clock::now() - start;
  if (end.code != 0 || end.scriptEnded) return "the load ended the program";
  if (!r.ok()) return "the load failed: " + r.message;
  if (rig.lg.contest.qsoCount != kFullLogContacts) {
    return "qsoCount is " + std::to_string(rig.lg.contest.qsoCount) + ", not 999998";
  }
  return {};
}

void loadContestDataOnce(benchmark::State& state, Timing& t) {
  for (auto _ : state) {
    state.PauseTiming();
    auto rig = std::make_unique<Rig>();
    createRecordStore(rig->lg);
    state.ResumeTiming();
    Clock::duration took{};
    const std::string failure = loadInto(*rig, took);
    state.PauseTiming();
    t.add(took);
    const int released = releaseRecordStore(rig->lg);
    rig.reset();
    state.ResumeTiming();
    if (!failure.empty() || released != 0) {
      t.failed = true;
      state.SkipWithError(failure.empty() ? "the store could not be released" : failure.c_str());
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * kFileBytes);
}

void fillFreshPages(benchmark::State& state, Timing& t) {
  constexpr int32_t kPerPage = kStorePageBytes / kRecordSize;
  const auto pages = static_cast<size_t>((kMaxCapacity + kPerPage - 1) / kPerPage);
  for (auto _ : state) {
    const auto start = Clock::now();
    std::vector<std::unique_ptr<uint8_t[]>> store(pages);
    for (auto& page : store) {
      page.reset(new uint8_t[kStorePageBytes]);
      std::memset(page.get(), ' ', kStorePageBytes);
    }
    benchmark::DoNotOptimize(store.data());
    t.add(Clock::now() - start);
    state.PauseTiming();
    store.clear();
    state.ResumeTiming();
  }
}

void findRecordMiss(benchmark::State& state, Timing& t) {
  Rig rig;
  createRecordStore(rig.lg);
  Clock::duration loadTook{};
  if (const std::string failure = loadInto(rig, loadTook); !failure.empty()) {
    t.failed = true;
    state.SkipWithError(failure.c_str());
    return;
  }
  // The call after the last contact's: it shares its first letters with the last ones.
  ContactRecord key = blankRecord();
  setField(key.call, sampleCall(kFullLogContacts + 1));
  StoreSearch search;
  search.first = 0;
  search.last = rig.lg.contest.capacity - 1;
  search.position = 5;  // the call, 1-based
  search.length = 10;
  search.caseSensitive = false;
  int32_t found = 0;
  const auto start = Clock::now();
  for (auto _ : state) {
    found = storeFind(rig.lg.contest.stores, rig.lg.contest.storeHandle, &key, search);
    benchmark::DoNotOptimize(found);
  }
  const Clock::duration took = Clock::now() - start;
  Timing run;
  run.add(took, static_cast<int64_t>(state.iterations()));
  t.add(took, run.iterations);
  releaseRecordStore(rig.lg);
  if (found != kStoreOutOfRange) {
    t.failed = true;
    state.SkipWithError("the search found a call that is not in the store");
  } else if (run.mean() >= kFindGoalSeconds) {
    state.SkipWithError("GOAL MISSED: a search of the full store took 10 ms or more");
  }
}

void registerAll(Figures& f) {
  benchmark::RegisterBenchmark("BM_ReadFileOnce", [&f](benchmark::State& s) {
    readFileOnce(s, f.read);
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_LoadContestData", [&f](benchmark::State& s) {
    loadContestDataOnce(s, f.load);
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_FillFreshPages", [&f](benchmark::State& s) {
    fillFreshPages(s, f.fill);
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_FindRecordMiss", [&f](benchmark::State& s) {
    findRecordMiss(s, f.find);
  })->Unit(benchmark::kMillisecond);
}

// Prints the goals against what was measured; false when one was missed or could not be
// measured although its benchmarks ran.
bool reportGoals(const Figures& f) {
  bool met = true;
  std::printf("\nGoals, from this program's own timing of the same runs:\n");
  if (f.read.measured() && f.load.measured()) {
    const double ratio = f.load.mean() / f.read.mean();
    std::printf("  load %.2f ms, read %.2f ms: %.2f x the read (goal: at most %.0f x)\n",
                f.load.mean() * 1e3, f.read.mean() * 1e3, ratio, kLoadToReadGoal);
    if (ratio > kLoadToReadGoal) {
      std::printf("GOAL MISSED: the load takes more than %.0f x the read\n", kLoadToReadGoal);
      met = false;
    }
    if (f.fill.measured()) {
      std::printf("  for comparison, the same memory from the heap in 4 KB pages: %.2f ms\n",
                  f.fill.mean() * 1e3);
    }
  } else if (f.read.failed || f.load.failed) {
    std::printf("GOAL MISSED: the read or the load failed, nothing to compare\n");
    met = false;
  } else {
    std::printf("  load against read: not compared, one of them was not run\n");
  }
  if (f.find.measured()) {
    std::printf("  search %.3f ms a call (goal: under %.0f ms)\n", f.find.mean() * 1e3,
                kFindGoalSeconds * 1e3);
    if (f.find.mean() >= kFindGoalSeconds) {
      std::printf("GOAL MISSED: a search of the full store takes 10 ms or more\n");
      met = false;
    }
  } else if (f.find.failed) {
    std::printf("GOAL MISSED: the search could not be measured\n");
    met = false;
  }
  return met;
}

int run(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ScratchDir dir;
  if (!sampleLogReady("store_bench", dir)) return 1;
  Figures figures;
  registerAll(figures);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return reportGoals(figures) ? 0 : 1;
}

}  // namespace
}  // namespace sslog::bench

int main(int argc, char** argv) { return sslog::bench::run(argc, argv); }
