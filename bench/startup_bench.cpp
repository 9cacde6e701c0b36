// Start-up to the first frame on the headless machine: building the machine and toolkit,
// creating the contact store, loading an empty log and drawing the first screen, until the
// program first waits for a key. Goal: under 20 ms. The program times the runs itself,
// prints the mean against the goal after the benchmark table and exits with 1, after a
// `GOAL MISSED` line, when it is missed or no frame was shown.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_rig.h"

#include "core/contest_data.h"
#include "core/main_loop.h"
#include "platform/headless/headless.h"
#include "toolkit/toolkit.h"

namespace sslog {
namespace {

constexpr double kGoalSeconds = 0.020;

void startupToFirstFrame(benchmark::State& state, bench::Timing& t) {
  char dir[] = "/tmp/sslog-bench-XXXXXX";
  if (::mkdtemp(dir) == nullptr || ::chdir(dir) != 0) {
    state.SkipWithError("no temporary directory");
    return;
  }
  for (auto _ : state) {
    const auto start = bench::Clock::now();
    HeadlessBackend backend;
    Machine m;
    headlessMachine(m, backend);
    Toolkit tk;
    ToolkitAttach(tk, m);
    Logger lg;
    lg.tk = &tk;
    // The first script step is played when the program first waits, after the frame.
    backend.call([](Machine&) { throw ProgramExit{0, false}; });
    runHeadless(m, [&](Machine&) { runLogger(lg); });
    t.add(bench::Clock::now() - start);
    if (backend.presents < 1) {
      t.failed = true;
      state.SkipWithError("no frame was shown");
    }
    benchmark::DoNotOptimize(m.video.mem.data());
  }
  ::unlink("ss.dat");
  ::rmdir(dir);
}
int run(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  bench::Timing t;
  benchmark::RegisterBenchmark("BM_StartupToFirstFrame", [&t](benchmark::State& s) {
    startupToFirstFrame(s, t);
  })->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!t.measured()) {
    std::printf("GOAL MISSED: the start-up could not be measured\n");
    return 1;
  }
  std::printf("\nGoal: start-up to the first frame %.2f ms (slowest %.2f ms), under %.0f ms\n",
              t.mean() * 1e3, t.slowest * 1e3, kGoalSeconds * 1e3);
  if (t.mean() < kGoalSeconds) return 0;
  std::printf("GOAL MISSED: the start-up takes 20 ms or more\n");
  return 1;
}

}  // namespace
}  // namespace sslog

int main(int argc, char** argv) { return sslog::run(argc, argv); }
