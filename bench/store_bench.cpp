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
// Goals, apart from the library's table, each measured in turns with its reference (the
// reference, the subject, the reference ...), the median of the pairs' ratios: the load at
// most 1.5 x ss.dat read with one read() into fresh memory of its own (huge pages asked
// for, as the store asks), and the search at most 1.4 x a flat scan of the same records in
// memory comparing each call, the least a search that looks at every contact pays (in
// processor time). The program prints them at the end and exits with 1, after a
// "GOAL MISSED" line, when one is missed.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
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
#include "paired.h"
#include "platform/headless/headless.h"
#include "sample_log.h"
#include "toolkit/record_store.h"
#include "toolkit/store_table.h"
#include "toolkit/toolkit.h"

namespace sslog::bench {
namespace {

constexpr double kLoadToReadGoal = 1.5;
constexpr double kFindToScanGoal = 1.4;
constexpr int kPairs = 7;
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
  // The call after the last contact's: in no contact, with the prefix of every fifth one.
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

// One load of ss.dat into a fresh store, the store made and given back untimed; ms.
std::optional<double> timedLoad() {
  auto rig = std::make_unique<Rig>();
  createRecordStore(rig->lg);
  Clock::duration took{};
  const std::string failure = loadInto(*rig, took);
  const int released = releaseRecordStore(rig->lg);
  if (!failure.empty() || released != 0) return std::nullopt;
  return std::chrono::duration<double, std::milli>(took).count();
}

// The load's reference: ss.dat read with one read() into fresh memory of its own, taken
// from the system as the store takes its own (huge pages asked for) and given back
// untimed. Any loader pays for its memory as well as for the copy: with the machine short
// of huge pages a load took three to nine times a read into one warm buffer, for want of
// memory, not for anything the loader did.
std::optional<double> timedReadIntoFreshMemory() {
  constexpr size_t kHuge = size_t{2} << 20;
  const size_t bytes = (static_cast<size_t>(kFileBytes) + kHuge - 1) / kHuge * kHuge;
  const auto start = Clock::now();
  void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return std::nullopt;
  ::madvise(memory, bytes, MADV_HUGEPAGE);
  const int fd = ::open(kContestFile, O_RDONLY | O_CLOEXEC);
  int64_t got = -1;
  if (fd >= 0) {
    got = 0;
    for (ssize_t n = 1; n > 0 && got<kFileBytes; got += n> 0 ? n : 0) {
      n = ::read(fd, static_cast<char*>(memory) + got, static_cast<size_t>(kFileBytes - got));
      if (n < 0 && errno != EINTR) got = -1;
      if (n < 0) break;
    }
    ::close(fd);
  }
  const auto took = Clock::now() - start;
  ::munmap(memory, bytes);
  if (got != kFileBytes) return std::nullopt;
  return std::chrono::duration<double, std::milli>(took).count();
}

// The search of the whole store for a call it does not hold, in turns with the flat scan.
Paired searchPairs() {
  Rig rig;
  createRecordStore(rig.lg);
  Clock::duration took{};
  std::string file;
  if (!loadInto(rig, took).empty() || !fileReadAll(kContestFile, file).ok()) return {};
  ContactRecord key = blankRecord();
  setField(key.call, sampleCall(kFullLogContacts + 1));
  ToolkitParams p;
  p.ArrayHandle = rig.lg.contest.storeHandle;
  p.ListSignature = 0;
  p.LastElement = rig.lg.contest.capacity - 1;
  p.Param2 = 5;  // the call, 1-based
  p.Length = 10;
  p.CaseSensitive = 0;
  Paired pairs = runPairs(
      kPairs, [&] { return cpuMs([&] { return scanFlat(file, key) == 0; }); },
      [&] { return cpuMs([&] { return findRecord(rig.tk, &key, p) == kStoreOutOfRange; }); });
  releaseRecordStore(rig.lg);
  return pairs;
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
  std::printf("\nGoals: subject / reference in turns, the median of the pairs' ratios:\n");
  Goals goals;
  goals.judge("load of ss.dat, 999998 / a read, fresh memory",
              runPairs(kPairs, timedReadIntoFreshMemory, timedLoad), kLoadToReadGoal);
  goals.judge("search for a missing call / a flat scan", searchPairs(), kFindToScanGoal);
  return goals.status();
}

}  // namespace
}  // namespace sslog::bench

int main(int argc, char** argv) { return sslog::bench::run(argc, argv); }
