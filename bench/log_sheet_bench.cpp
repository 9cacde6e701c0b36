// The log sheet of a full log: 999998 contacts in the store, loaded from the same ss.dat as
// store_bench's, give a sweeps.txt of some 77 MB.
//   BM_WriteSheetBytes  the sheet's bytes, made beforehand, written with one write() to a
//                       new file in the same directory, synced: the least a writer that
//                       puts its file on disk pays
//   BM_WriteLogSheet    writeLogSheet as F10 runs it: message 13, the score, the sort, every
//                       contact fetched and its line made, sweeps.txt replaced
// Goal: writeLogSheet takes under 2 times the plain write. The program times both runs
// itself, prints them against the goal at the end and exits with 1, after a "GOAL MISSED"
// line, when the goal is missed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench_rig.h"
#include "core/contest_data.h"
#include "core/log_sheet.h"
#include "platform/files.h"
#include "sample_log.h"
#include "write_reference.h"

namespace sslog::bench {
namespace {

constexpr double kSheetToWriteGoal = 2.0;
constexpr char kPlainFile[] = "plain.txt";

struct Figures {
  Timing write, sheet;
};

bool reportGoals(const Figures& f, size_t bytes) {
  std::printf("\nGoals, from this program's own timing of the same runs (sheet of %.1f MB):\n",
              static_cast<double>(bytes) / 1e6);
  if (f.write.failed || f.sheet.failed) {
    std::printf("GOAL MISSED: the write or the sheet failed, nothing to compare\n");
    return false;
  }
  if (!f.write.measured() || !f.sheet.measured()) {
    std::printf("  sheet against write: not compared, one of them was not run\n");
    return true;
  }
  const double ratio = f.sheet.mean() / f.write.mean();
  std::printf("  writeLogSheet %.2f ms, slowest %.2f ms; one write() %.2f ms, slowest %.2f ms\n",
              f.sheet.mean() * 1e3, f.sheet.slowest * 1e3, f.write.mean() * 1e3,
              f.write.slowest * 1e3);
  std::printf("  %.2f x the write (goal: under %.0f x)\n", ratio, kSheetToWriteGoal);
  if (ratio < kSheetToWriteGoal) return true;
  std::printf("GOAL MISSED: writeLogSheet takes %.0f x the plain write or more\n",
              kSheetToWriteGoal);
  return false;
}

int run(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ScratchDir dir;
  if (!sampleLogReady("log_sheet_bench", dir)) return 1;
  std::string failure;
  const auto rig = loadedSampleRig(failure);
  // The first sheet, untimed, gives the reference its bytes.
  FileResult first;
  if (failure.empty() && !rig->run([&] { first = writeLogSheet(rig->lg, 125); })) {
    failure = "writing the sheet ended the program";
  }
  std::string bytes;
  if (failure.empty() && !first.ok()) failure = "writing the sheet failed: " + first.message;
  if (failure.empty()) failure = takeFirstRun(kLogSheetFile, kPlainFile, bytes);
  if (!failure.empty()) {
    std::fprintf(stderr, "log_sheet_bench: %s\n", failure.c_str());
    return 1;
  }
  Figures f;
  benchmark::RegisterBenchmark("BM_WriteSheetBytes", [&](benchmark::State& s) {
    writeBytesRuns(s, f.write, kPlainFile, bytes);
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_WriteLogSheet", [&](benchmark::State& s) {
    writerRuns(s, f.sheet, kLogSheetFile, bytes, [&]() -> std::string {
      FileResult r;
      if (!rig->run([&] { r = writeLogSheet(rig->lg, 125); })) {
        return "writing the sheet ended the program";
      }
      return r.ok() ? std::string() : "writing the sheet failed: " + r.message;
    });
  })->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return reportGoals(f, bytes.size()) ? 0 : 1;
}

}  // namespace
}  // namespace sslog::bench

int main(int argc, char** argv) { return sslog::bench::run(argc, argv); }
