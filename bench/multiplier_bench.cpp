// Dupes and multipliers over a full log: 999998 contacts in the store, loaded from the same
// ss.dat as store_bench's (the 83 sections going round).
//   BM_RenumberMultipliers       the whole log renumbered when every number is right
//                                already, as at a start after an orderly end
//   BM_RenumberEveryNumberStale  the same when every contact holds a wrong number, so that
//                                every one is put back
//   BM_FindDupeMiss              findDupe for a call that is not in the log
//   BM_LogOneContact             the store work of F1 for the last contact the store
//                                holds, with a new section: findDupe, the put, checkNewMultiplier
//                                and writeRecord into the 49 MB ss.dat, fsync included
// Goals: renumbering under 100 ms, the dupe search under 10 ms, logging one contact under
// 15 ms. The program times the runs itself, prints the goals against its figures at the end
// and exits with 1, after a "GOAL MISSED" line, when one is missed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "bench_rig.h"
#include "core/contest_data.h"
#include "core/contest_file.h"
#include "core/multipliers.h"
#include "core/store_access.h"
#include "core/store_sizing.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "sample_log.h"
#include "toolkit/record_store.h"
#include "toolkit/toolkit.h"

namespace sslog::bench {
namespace {

constexpr double kRenumberGoalSeconds = 0.100;
constexpr double kDupeGoalSeconds = 0.010;
constexpr double kLogOneGoalSeconds = 0.015;

struct Figures {
  Timing renumber, renumberStale, dupe, logOne;
};

// The sample log loaded, with its 83 sections as multipliers, or what went wrong.
std::unique_ptr<Rig> loadedRig(std::string& failure) {
  auto rig = loadedSampleRig(failure);
  if (failure.empty() && rig->lg.contest.multCount != static_cast<int16_t>(kSections.size())) {
    failure = "the log has " + std::to_string(rig->lg.contest.multCount) + " multipliers, not 83";
  }
  return rig;
}

void fail(benchmark::State& state, Timing& t, const std::string& why) {
  t.failed = true;
  state.SkipWithError(why.c_str());
}

// Every contact gets a number it must not keep, straight into the store.
bool makeEveryNumberStale(Rig& rig) {
  ContactRecord r;
  for (int32_t n = 1; n <= kFullLogContacts; ++n) {
    if (getContact(rig.lg.contest, n, r) != 0) return false;
    setField(r.multNumber, "xx");
    if (putContact(rig.lg.contest, n, r) != 0) return false;
  }
  return true;
}

void renumberMultipliersRuns(benchmark::State& state, Timing& t, bool stale) {
  std::string failure;
  const auto rig = loadedRig(failure);
  if (!failure.empty()) return fail(state, t, failure);
  for (auto _ : state) {
    if (stale) {
      state.PauseTiming();
      const bool made = makeEveryNumberStale(*rig);
      state.ResumeTiming();
      if (!made) return fail(state, t, "the numbers could not be made stale");
    }
    const auto start = Clock::now();
    const bool returned = rig->run([&] { renumberMultipliers(rig->lg, 0); });
    t.add(Clock::now() - start);
    if (!returned || rig->lg.contest.multCount != static_cast<int16_t>(kSections.size())) {
      return fail(state, t, "renumbering did not find the 83 multipliers");
    }
  }
  if (t.mean() >= kRenumberGoalSeconds) {
    state.SkipWithError("GOAL MISSED: renumbering the full log took 100 ms or more");
  }
}

void findDupeMiss(benchmark::State& state, Timing& t) {
  std::string failure;
  const auto rig = loadedRig(failure);
  if (!failure.empty()) return fail(state, t, failure);
  // The call after the last contact's: it shares its first letters with the last ones.
  setField(rig->lg.record.call, sampleCall(kFullLogContacts + 1));
  int32_t found = -1;
  for (auto _ : state) {
    const auto start = Clock::now();
    found = findDupe(rig->lg);
    t.add(Clock::now() - start);
    benchmark::DoNotOptimize(found);
  }
  if (found != 0) return fail(state, t, "findDupe found a call that is not in the log");
  if (t.mean() >= kDupeGoalSeconds) {
    state.SkipWithError("GOAL MISSED: a dupe search of the full log took 10 ms or more");
  }
}

// F1's store work for contact n: the dupe check the form makes, then the put, the
// multiplier and the write, as logContact does them. An empty text, or what went wrong.
std::string logContactStoreWork(Logger& lg, int32_t n) {
  if (findDupe(lg) != 0) return "the new call was taken for a dupe";
  if (putRecord(lg, lg.record, n) != 0) return "the store refused the contact";
  lg.contest.qsoCount = n;
  checkNewMultiplier(lg);
  if (!writeRecord(lg, lg.record, n).ok()) return "ss.dat could not be written";
  return {};
}

void logOneContact(benchmark::State& state, Timing& t) {
  std::string failure;
  const auto rig = loadedRig(failure);
  if (!failure.empty()) return fail(state, t, failure);
  ContestData& c = rig->lg.contest;
  // The last contact the store holds comes again each time, in a section the log has not
  // had, so that both searches run through the whole log.
  const int32_t n = kFullLogContacts;
  const int16_t multipliersBefore = c.multCount;
  for (auto _ : state) {
    state.PauseTiming();
    c.qsoCount = n - 1;
    c.multCount = multipliersBefore;
    rig->lg.record = sampleContact(n, kFullLogContacts);
    setField(rig->lg.record.section, "YU");
    state.ResumeTiming();
    const auto start = Clock::now();
    const bool returned = rig->run([&] { failure = logContactStoreWork(rig->lg, n); });
    t.add(Clock::now() - start);
    if (!returned) failure = "logging the contact ended the program";
    if (failure.empty() && c.multCount != multipliersBefore + 1) failure = "no new multiplier";
    if (!failure.empty()) break;
  }
  // The file as it was, for whatever loads it next.
  if (!writeRecord(rig->lg, sampleContact(n, kFullLogContacts), n).ok() && failure.empty()) {
    failure = "ss.dat could not be put back";
  }
  if (!failure.empty()) return fail(state, t, failure);
  if (t.mean() >= kLogOneGoalSeconds) {
    state.SkipWithError("GOAL MISSED: logging one contact took 15 ms or more");
  }
}

void registerAll(Figures& f) {
  benchmark::RegisterBenchmark("BM_RenumberMultipliers", [&f](benchmark::State& s) {
    renumberMultipliersRuns(s, f.renumber, false);
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_RenumberEveryNumberStale", [&f](benchmark::State& s) {
    renumberMultipliersRuns(s, f.renumberStale, true);
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_FindDupeMiss", [&f](benchmark::State& s) {
    findDupeMiss(s, f.dupe);
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_LogOneContact", [&f](benchmark::State& s) {
    logOneContact(s, f.logOne);
  })->Unit(benchmark::kMillisecond);
}

// One goal against its figure; false when it was missed or could not be measured.
bool reportGoal(const char* what, const Timing& t, double goalSeconds) {
  if (t.failed) {
    std::printf("GOAL MISSED: %s could not be measured\n", what);
    return false;
  }
  if (!t.measured()) {
    std::printf("  %s: not run\n", what);
    return true;
  }
  std::printf("  %s %.3f ms, slowest %.3f ms (goal: under %.0f ms)\n", what, t.mean() * 1e3,
              t.slowest * 1e3, goalSeconds * 1e3);
  if (t.mean() < goalSeconds) return true;
  std::printf("GOAL MISSED: %s takes %.0f ms or more\n", what, goalSeconds * 1e3);
  return false;
}

bool reportGoals(const Figures& f) {
  std::printf("\nGoals, from this program's own timing of the same runs:\n");
  bool met = reportGoal("renumbering, numbers right", f.renumber, kRenumberGoalSeconds);
  met &= reportGoal("renumbering, every number stale", f.renumberStale, kRenumberGoalSeconds);
  met &= reportGoal("dupe search, a miss", f.dupe, kDupeGoalSeconds);
  met &= reportGoal("logging one contact", f.logOne, kLogOneGoalSeconds);
  return met;
}

int run(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ScratchDir dir;
  if (!sampleLogReady("multiplier_bench", dir)) return 1;
  // On disk before anything is timed, as a log is during a contest: otherwise the first
  // record written, synced, would carry the flush of all 49 MB.
  OpenFile file;
  if (const FileResult r = fileOpenWrite(kContestFile, file);
      !r.ok() || !fileSyncClose(file).ok()) {
    std::fprintf(stderr, "multiplier_bench: syncing ss.dat failed\n");
    return 1;
  }
  Figures figures;
  registerAll(figures);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return reportGoals(figures) ? 0 : 1;
}

}  // namespace
}  // namespace sslog::bench

int main(int argc, char** argv) { return sslog::bench::run(argc, argv); }
