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
// Goals, apart from the library's table, each measured in turns with its reference (the
// reference, the subject, the reference ...), the median of the pairs' ratios: renumbering
// (either way) against every record fetched from the store once, the least a pass over the
// log pays; the dupe search against a flat scan of the file's calls in memory; F1's write
// of one contact (writeRecord, its journal with it) against the one record written in
// place and synced. F1's searches are the dupe search's; its write is held apart, as the
// sum of the two gave a ratio that followed the disk's load rather than the program. The program
// prints them at the end and exits with 1, after a "GOAL MISSED" line, when one is missed.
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
#include "paired.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "sample_log.h"
#include "toolkit/record_store.h"
#include "toolkit/toolkit.h"

namespace sslog::bench {
namespace {

// About twice today's ratios, in processor time (the renumbering's threads counted).
// Renumbering a log whose numbers are right reads the store faster than a fetch of every
// record; putting every number back writes each record as well.
constexpr double kRenumberGoal = 1.5;       // x every record fetched once
constexpr double kRenumberStaleGoal = 7.0;  // the same, every number stale
constexpr double kDupeGoal = 1.6;           // x a flat scan of the file's calls
constexpr double kWriteOneGoal = 8;         // x one fsynced record written in place
constexpr int kPairs = 7;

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
}

void findDupeMiss(benchmark::State& state, Timing& t) {
  std::string failure;
  const auto rig = loadedRig(failure);
  if (!failure.empty()) return fail(state, t, failure);
  // The call after the last contact's: in no contact, with the prefix of every fifth one.
  setField(rig->lg.record.call, sampleCall(kFullLogContacts + 1));
  int32_t found = -1;
  for (auto _ : state) {
    const auto start = Clock::now();
    found = findDupe(rig->lg);
    t.add(Clock::now() - start);
    benchmark::DoNotOptimize(found);
  }
  if (found != 0) return fail(state, t, "findDupe found a call that is not in the log");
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

// Every contact fetched from the store once, as any pass over the log must.
bool fetchEveryRecord(Rig& rig) {
  ContactRecord r;
  for (int32_t n = 1; n <= kFullLogContacts; ++n) {
    if (StoreGet(rig.tk, rig.lg.contest.storeHandle, n, &r) != 0) return false;
  }
  benchmark::DoNotOptimize(r);
  return true;
}

// Contact n written in place in ss.dat and synced, as F1 must at least do.
bool writeInPlace(const ContactRecord& r, int32_t n) {
  const int fd = ::open(kContestFile, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok =
      ::pwrite(fd, &r, sizeof r, int64_t{n - 1} * kRecordSize) == static_cast<ssize_t>(sizeof r) &&
      ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

// F1's write of the last contact, as writeRecord puts it on disk.
bool writeLast(Rig& rig, const ContactRecord& last) {
  FileResult r;
  return rig.run([&] { r = writeRecord(rig.lg, last, kFullLogContacts); }) && r.ok();
}

int judgeGoals() {
  std::printf("\nGoals: subject / reference in turns, the median of the pairs' ratios:\n");
  Goals goals;
  std::string failure;
  const auto rig = loadedRig(failure);
  std::string file;
  if (!failure.empty() || !fileReadAll(kContestFile, file).ok()) {
    goals.missing("the log", failure.empty() ? "ss.dat could not be read" : failure);
    return goals.status();
  }
  const auto fetch = [&] { return cpuMs([&] { return fetchEveryRecord(*rig); }); };
  goals.judge(
      "renumbering, numbers right / one fetch each",
      runPairs(kPairs, fetch,
               [&] {
                 return cpuMs([&] { return rig->run([&] { renumberMultipliers(rig->lg, 0); }); });
               }),
      kRenumberGoal);
  goals.judge(
      "renumbering, every one stale / one fetch each",
      runPairs(kPairs, fetch,
               [&] {
                 if (!makeEveryNumberStale(*rig)) return std::optional<double>();
                 return cpuMs([&] { return rig->run([&] { renumberMultipliers(rig->lg, 0); }); });
               }),
      kRenumberStaleGoal);
  setField(rig->lg.record.call, sampleCall(kFullLogContacts + 1));
  goals.judge(
      "dupe search, a miss / a flat scan",
      runPairs(
          kPairs, [&] { return cpuMs([&] { return scanFlat(file, rig->lg.record) == 0; }); },
          [&] { return cpuMs([&] { return findDupe(rig->lg) == 0; }); }),
      kDupeGoal);
  const ContactRecord last = sampleContact(kFullLogContacts, kFullLogContacts);
  goals.judge(
      "F1's write of one contact / one record, fsynced",
      runPairs(
          kPairs, [&] { return timedMs([&] { return writeInPlace(last, kFullLogContacts); }); },
          [&] { return timedMs([&] { return writeLast(*rig, last); }); }),
      kWriteOneGoal);
  if (!writeInPlace(last, kFullLogContacts)) goals.missing("ss.dat", "could not be put back");
  return goals.status();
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
  return judgeGoals();
}

}  // namespace
}  // namespace sslog::bench

int main(int argc, char** argv) { return sslog::bench::run(argc, argv); }
