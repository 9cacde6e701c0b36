// Start-up to the first frame on the headless machine: building the machine and toolkit,
// creating the contact store, loading an empty log and drawing the first screen, until the
// program first waits for a key. Goal: under 20 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/contest_data.h"
#include "core/main_loop.h"
#include "platform/headless/headless.h"
#include "toolkit/toolkit.h"

namespace sslog {
namespace {

void BM_StartupToFirstFrame(benchmark::State& state) {
  char dir[] = "/tmp/sslog-bench-XXXXXX";
  if (::mkdtemp(dir) == nullptr || ::chdir(dir) != 0) {
    state.SkipWithError("no temporary directory");
    return;
  }
  for (auto _ : state) {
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
    if (backend.presents < 1) state.SkipWithError("no frame was shown");
    benchmark::DoNotOptimize(m.video.mem.data());
  }
  ::unlink("ss.dat");
  ::rmdir(dir);
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sslog

BENCHMARK_MAIN();
