// Start-up to the first frame on the headless machine: building the machine and toolkit,
// creating the contact store, loading an empty log and drawing the first screen, until the
// program first waits for a key. No goal: it is some 40 us of building structures and one
// frame, with nothing beside it in the same run that bounds it, and an absolute figure of
// a shared machine is no goal. The start-up that an operator waits for is judged by
// pty_bench, on a real pty against `cat ss.dat` and against the empty log. The program
// exits with 1, after a `GOAL MISSED` line, only when no frame was shown.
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
  std::printf("\nStart-up to the first frame %.3f ms (slowest %.3f ms), no goal\n", t.mean() * 1e3,
              t.slowest * 1e3);
  return 0;
}

}  // namespace
}  // namespace sslog

int main(int argc, char** argv) { return sslog::run(argc, argv); }
