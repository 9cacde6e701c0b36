// One pass of the main loop's screen work over a full log: 999998 contacts in the store,
// loaded from the same ss.dat as store_bench's.
//   BM_MainLoopPass  the status line, the panel of the seven newest contacts and the
//                    air-time line, as every pass draws them before the entry form runs
// Goal, apart from the library's table: a pass at most 1.6 x the main screen's picture shown
// (decoded and copied to the whole screen), measured in turns with it, a thousand of each
// at a time, the median of the pairs' ratios. The pass reads the seven newest contacts and
// the counts: one that walked the log would be thousands of times the picture. The program
// prints the goal at the end and exits with 1, after a "GOAL MISSED" line, when it is missed.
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
#include "paired.h"
#include "platform/files.h"
#include "sample_log.h"
#include "screens/screens.h"
#include "toolkit/screen_image.h"

namespace sslog::bench {
namespace {

constexpr double kPassToPictureGoal = 1.6;
constexpr int kPairs = 7;
constexpr int kBatch = 1000;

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
}

// A thousand passes of the main loop's screen work, in turns with a thousand shows of the
// main screen's picture.
int judgePass() {
  Goals goals;
  std::string failure;
  const auto rig = loadedSampleRig(failure);
  if (!failure.empty()) {
    goals.missing("the log", failure);
    return goals.status();
  }
  Logger& lg = rig->lg;
  lg.contest.airTime.storedAirMinutes = 90;
  lg.contest.airTime.sessionStart = "20:30:00";
  const ScreenImage& picture = mainScreenImage();
  std::printf("\nGoal: subject / reference in turns, %d of each a sample:\n", kBatch);
  goals.judge("main-loop pass at 999998 / the main picture",
              runPairs(
                  kPairs,
                  [&] {
                    return cpuMs([&] {
                      for (int i = 0; i < kBatch; ++i) ShowScreenImage(rig->tk, picture, 0, 0);
                      return true;
                    });
                  },
                  [&] {
                    return cpuMs([&] {
                      for (int i = 0; i < kBatch; ++i) {
                        drawStatusLine(lg);
                        drawRecentPanel(lg);
                        drawAirTimeLine(rig->tk, lg.params, lg.contest.airTime,
                                        lg.contest.qsoCount);
                      }
                      return true;
                    });
                  }),
              kPassToPictureGoal);
  return goals.status();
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
  if (!pass.measured()) {
    std::printf("GOAL MISSED: a main-loop pass could not be measured\n");
    return 1;
  }
  return judgePass();
}

}  // namespace
}  // namespace sslog::bench

int main(int argc, char** argv) { return sslog::bench::run(argc, argv); }
