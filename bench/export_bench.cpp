// `sslog export cabrillo -o FILE` of a full log: 999998 contacts in the same ss.dat as
// store_bench's give a Cabrillo log of some 82 MB.
//   BM_WriteExportBytes  the export's bytes, made beforehand, written with one write() to a
//                        new file in the same directory, synced: the least a writer that
//                        puts its file on disk pays
//   BM_ExportCabrillo    the export of the loaded log as the command writes it: every
//                        contact read from the store and checked, its QSO line made, the
//                        file written beside the old one and put in its place
//   BM_MakeCabrillo      the same log made in memory, every block thrown away: the making
//                        alone, without the file (no goal)
//   BM_MakeAdif          the ADIF of the same log made in memory, every block thrown
//                        away (no goal)
//   BM_ExportCommand     the whole command as the binary runs it: the above, and before it
//                        station.conf read and checked, the store made, ss.dat loaded and
//                        its multipliers counted (no goal: the load alone is some 2 x a read
//                        of ss.dat and the count one more pass, both the logger's own)
// Goals, apart from the library's table: the Cabrillo and the ADIF export of the loaded log
// each at most 1.5 times the plain write of the same bytes, measured in turns with it
// (write, export, write, export ...), the median of the pairs' ratios. The program prints
// them at the end and exits with 1, after a "GOAL MISSED" line, when one is missed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_rig.h"
#include "export/adif.h"
#include "export/cabrillo.h"
#include "export/categories.h"
#include "export/export_command.h"
#include "export/export_log.h"
#include "core/block_out.h"
#include "export/export_write.h"
#include "export/station_settings.h"
#include "platform/files.h"
#include "sample_log.h"
#include "write_reference.h"

namespace sslog::bench {
namespace {

constexpr double kExportToWriteGoal = 1.5;
constexpr int kPairs = 7;
constexpr char kPlainFile[] = "plain.cbr";
constexpr char kExportFile[] = "export.cbr";
constexpr char kAdifFile[] = "export.adi";
constexpr char kStation[] =
    "call = W1XYZ\ncheck = 07\nsection = CT\nprecedence = A\nmode = CW\n"
    "category-operator = SINGLE-OP\ncategory-power = LOW\n";

struct Figures {
  Timing write, exported, command;
};

// The ADIF of the loaded log, written once untimed: its bytes, or "" when it failed.
std::string firstAdif(ExportLog& log, const StationSettings& station) {
  std::string bytes;
  if (!writeExportFile(ExportFormat::Adif, log, station, kAdifFile).empty()) return {};
  if (!fileReadAll(kAdifFile, bytes).ok()) return {};
  return bytes;
}

// Both exports in turns with the plain write of their bytes.
int judgeExports(ExportLog& log, const StationSettings& station, const std::string& cabrillo) {
  Goals goals;
  std::printf("\nGoals: the export / one write() of its bytes, synced, in turns (%d pairs):\n",
              kPairs);
  goals.judge(
      "Cabrillo export at 999998",
      pairedWrites(
          kPairs, kPlainFile, kExportFile, cabrillo,
          [&] { return writeExportFile(ExportFormat::Cabrillo, log, station, kExportFile); }),
      kExportToWriteGoal);
  const std::string adif = firstAdif(log, station);
  if (adif.empty()) {
    goals.missing("ADIF export at 999998", "the first ADIF export failed");
    return goals.status();
  }
  std::printf("  (Cabrillo %.1f MB, ADIF %.1f MB)\n", static_cast<double>(cabrillo.size()) / 1e6,
              static_cast<double>(adif.size()) / 1e6);
  goals.judge(
      "ADIF export at 999998",
      pairedWrites(kPairs, kPlainFile, kAdifFile, adif,
                   [&] { return writeExportFile(ExportFormat::Adif, log, station, kAdifFile); }),
      kExportToWriteGoal);
  return goals.status();
}

// The command as main hands it over; its exit status.
int exportCabrillo() {
  std::string words[] = {"sslog", "export", "cabrillo", "-o", kExportFile};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  return runExportCommand(static_cast<int>(std::size(words)), argv.data(), stdout, stderr);
}

int run(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ScratchDir dir;
  if (!sampleLogReady("export_bench", dir)) return 1;
  std::string failure;
  if (!fileReplace("station.conf", kStation).ok()) failure = "no station.conf";
  // The first export, untimed, gives the reference its bytes.
  if (failure.empty() && exportCabrillo() != 0) failure = "the export failed";
  std::string bytes;
  if (failure.empty()) failure = takeFirstRun(kExportFile, kPlainFile, bytes);
  if (!failure.empty()) {
    std::fprintf(stderr, "export_bench: %s\n", failure.c_str());
    return 1;
  }
  // The log loaded once, as the command loads it, for the export alone.
  ExportLog log;
  StationSettings station;
  std::string error = readStationConf(kStation, station);
  if (error.empty()) error = checkStation(station, log.rules, log.sections);
  if (error.empty()) error = settleCategories(station);
  if (error.empty()) error = loadExportLog(log);
  if (!error.empty()) {
    std::fprintf(stderr, "export_bench: %s\n", error.c_str());
    return 1;
  }
  Figures f;
  benchmark::RegisterBenchmark("BM_WriteExportBytes", [&](benchmark::State& s) {
    writeBytesRuns(s, f.write, kPlainFile, bytes);
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_ExportCabrillo", [&](benchmark::State& s) {
    writerRuns(s, f.exported, kExportFile, bytes,
               [&] { return writeExportFile(ExportFormat::Cabrillo, log, station, kExportFile); });
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_MakeCabrillo", [&](benchmark::State& s) {
    for (auto _ : s) {
      size_t made = 0;
      BlockOut out([&](const char*, size_t size) { made += size; });
      const std::string made_ = writeCabrillo(log, station, out);
      if (!made_.empty() || made != bytes.size()) s.SkipWithError("the making failed");
    }
  })->Unit(benchmark::kMillisecond);
  // ADIF has no goal; its making alone, to see what it costs beside the Cabrillo log.
  benchmark::RegisterBenchmark("BM_MakeAdif", [&](benchmark::State& s) {
    for (auto _ : s) {
      size_t made = 0;
      BlockOut out([&](const char*, size_t size) { made += size; });
      if (!writeAdif(log, station, out).empty() || made == 0) s.SkipWithError("the making failed");
    }
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_ExportCommand", [&](benchmark::State& s) {
    writerRuns(s, f.command, kExportFile, bytes, [] {
      const int status = exportCabrillo();
      return status == 0 ? std::string() : "the command ended with " + std::to_string(status);
    });
  })->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (f.command.measured() && f.write.measured()) {
    std::printf(
        "\nThe whole command, load included: %.2f ms, %.2f x the write (no goal: the load "
        "is the start-up's)\n",
        f.command.mean() * 1e3, f.command.mean() / f.write.mean());
  }
  return judgeExports(log, station, bytes);
}

}  // namespace
}  // namespace sslog::bench

int main(int argc, char** argv) { return sslog::bench::run(argc, argv); }
