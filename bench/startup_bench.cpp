// Start-up to the first frame on the headless machine: building the machine and toolkit,
// drawing the first screen, until the program first waits for a key. Goal: under 20 ms.
#include <benchmark/benchmark.h>

#include "core/demo.h"
#include "platform/headless/headless.h"
#include "toolkit/toolkit.h"

namespace sslog {
namespace {

void BM_StartupToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    HeadlessBackend backend;
    Machine m;
    headlessMachine(m, backend);
    Toolkit tk;
    ToolkitAttach(tk, m);
    // The first script step is played when the program first waits, after the frame.
    backend.call([](Machine&) { throw ProgramExit{0, false}; });
    runHeadless(m, [&](Machine&) { runDemo(tk); });
    if (backend.presents < 1) state.SkipWithError("no frame was shown");
    benchmark::DoNotOptimize(m.video.mem.data());
  }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sslog

BENCHMARK_MAIN();
