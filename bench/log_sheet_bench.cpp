// The log sheet of a full log: 999998 contacts in the store, loaded from the same ss.dat as
// store_bench's, give a sweeps.txt of some 77 MB.
//   BM_WriteSheetBytes  the sheet's bytes, made beforehand, written with one write() to a
//                       new file in the same directory, synced: the least a writer that
//                       puts its file on disk pays
//   BM_WriteLogSheet    writeLogSheet as F10 runs it: message 13, the score, the sort, every
//                       contact fetched and its line made, sweeps.txt replaced
// Goal, apart from the library's table: writeLogSheet at most 3 times the plain write of the
// same bytes, measured in turns with it (write, sheet, write, sheet ...), the median of the
// pairs' ratios. The program prints it at the end and exits with 1, after a "GOAL MISSED"
// line, when it is missed.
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

constexpr double kSheetToWriteGoal = 3.0;
constexpr int kPairs = 7;
constexpr char kPlainFile[] = "plain.txt";

struct Figures {
  Timing write, sheet;
};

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
  const auto sheetOnce = [&]() -> std::string {
    FileResult r;
    if (!rig->run([&] { r = writeLogSheet(rig->lg, 125); })) {
      return "writing the sheet ended the program";
    }
    return r.ok() ? std::string() : "writing the sheet failed: " + r.message;
  };
  Figures f;
  benchmark::RegisterBenchmark("BM_WriteSheetBytes", [&](benchmark::State& s) {
    writeBytesRuns(s, f.write, kPlainFile, bytes);
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_WriteLogSheet", [&](benchmark::State& s) {
    writerRuns(s, f.sheet, kLogSheetFile, bytes, sheetOnce);
  })->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nGoal: the sheet (%.1f MB) / one write() of its bytes, synced, in turns:\n",
              static_cast<double>(bytes.size()) / 1e6);
  Goals goals;
  goals.judge("log sheet at 999998",
              pairedWrites(kPairs, kPlainFile, kLogSheetFile, bytes, sheetOnce), kSheetToWriteGoal);
  return goals.status();
}

}  // namespace
}  // namespace sslog::bench

int main(int argc, char** argv) { return sslog::bench::run(argc, argv); }
