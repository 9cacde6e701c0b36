// One pass of the main loop's screen work over a full log: 999998 contacts in the store,
// loaded from the same ss.dat as store_bench's.
//   BM_MainLoopPass  the status line, the panel of the seven newest contacts and the
//                    air-time line, as every pass draws them before the entry form runs
// Goal: under 50 us a pass. The program times the runs itself, prints the goal against its
// figure at the end and exits with 1, after a "GOAL MISSED" line, when it is missed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "airtime/air_time.h"
#include "bench_rig.h"
#include "core/contest_file.h"
#include "core/multipliers.h"
#include "core/status_line.h"
#include "core/store_sizing.h"
#include "platform/files.h"
#include "sample_log.h"
#include "screens/screens.h"

namespace sslog::bench {
namespace {

constexpr double kPassGoalSeconds = 50e-6;

void mainLoopPass(benchmark::State& state, Timing& t) {
  std::string failure;
  const auto rig = loadedSampleRig(failure);
  if (!failure.empty() || !rig->run([&] { MainScreen(rig->tk, 0, 0); })) {
    t.failed = true;
    return state.SkipWithError(failure.empty() ? "the main screen ended the program"
                                               : failure.c_str());
  }
  Logger& lg = rig->lg;
  // An hour and a half on the air, so the line carries a rate.
  lg.contest.airTime.storedAirMinutes = 90;
  lg.contest.airTime.sessionStart = "20:30:00";
  for (auto _ : state) {
    const auto start = Clock::now();
    drawStatusLine(lg);
    drawRecentPanel(lg);
    drawAirTimeLine(rig->tk, lg.params, lg.contest.airTime, lg.contest.qsoCount);
    t.add(Clock::now() - start);
  }
  benchmark::DoNotOptimize(rig->m.video.mem.data());
  if (screenText(rig->m, 14, 47, 3) != sampleCall(kFullLogContacts).substr(0, 3)) {
    t.failed = true;
    return state.SkipWithError("the panel does not show the newest contact");
  }
  if (t.mean() >= kPassGoalSeconds) state.SkipWithError("GOAL MISSED: a pass took 50 us or more");
}

int run(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ScratchDir dir;
  if (!sampleLogReady("main_loop_bench", dir)) return 1;
  Timing pass;
  benchmark::RegisterBenchmark("BM_MainLoopPass", [&pass](benchmark::State& s) {
    mainLoopPass(s, pass);
  })->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nGoal, from this program's own timing of the same runs:\n");
  if (!pass.measured()) {
    std::printf("GOAL MISSED: a main-loop pass could not be measured\n");
    return 1;
  }
  std::printf("  main-loop pass %.2f us, slowest %.2f us (goal: under %.0f us)\n",
              pass.mean() * 1e6, pass.slowest * 1e6, kPassGoalSeconds * 1e6);
  if (pass.mean() < kPassGoalSeconds) return 0;
  std::printf("GOAL MISSED: a main-loop pass takes 50 us or more\n");
  return 1;
}

}  // namespace
}  // namespace sslog::bench

int main(int argc, char** argv) { return sslog::bench::run(argc, argv); }
