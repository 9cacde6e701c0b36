// Bytes the terminal receives for one keystroke in a field: the real field editor changes
// video memory, the real renderer turns the change into bytes. Goals: one typed character
// at most 2 bytes, one cursor move at most 12 (today 1 and 8: the renderer gives the same
// count on every machine, so a fixed count fails only when it sends more). The program prints both
// against their goals after the benchmark table and exits with 1, after a `GOAL MISSED` line, when
// one is missed.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/headless/headless.h"
#include "platform/terminal/renderer.h"
#include "toolkit/edit_field.h"
#include "toolkit/text_output.h"

namespace sslog {
namespace {

Frame frameOf(const Machine& m) {
  Frame f;
  f.cells = m.video.mem;
  f.cursorRow = m.video.cursorRow;
  f.cursorCol = m.video.cursorCol;
  f.cursorVisible = true;  // as while the editor waits
  return f;
}

// The bytes for the frame change that one key makes in a field holding "W1AW".
size_t bytesForKey(uint16_t key) {
  HeadlessBackend backend;
  Machine m;
  headlessMachine(m, backend);
  Toolkit tk;
  ToolkitAttach(tk, m);
  ToolkitParams p;
  p.Row = 19;
  p.Column = 46;
  p.Length = 10;
  p.TextAttr = 0x1E;
  p.FillChar = ' ';
  p.ScreenColumns = 80;
  p.CursorTopNormal = 6;
  p.CursorBottomNormal = 7;
  p.Param4 = 5;
  PrintAt(tk, "W1AW      ", p);
  RendererState state;
  const RenderOptions options;
  Frame before;
  std::string bytes;
  backend.call([&](Machine& mm) {
    before = frameOf(mm);
    renderFrame(state, before, options);
  });
  backend.key(key);
  backend.call([&](Machine& mm) { bytes = renderFrame(state, frameOf(mm), options); });
  backend.key(keyWord(28, 13));
  runHeadless(m, [&](Machine&) { EditField(tk, "W1AW", p); });
  return bytes.size();
}

constexpr size_t kTypedGoalBytes = 2;
constexpr size_t kMoveGoalBytes = 12;

// The bytes of each key as the benchmarks last saw them; 0 when one did not run.
struct Figures {
  size_t typed = 0;
  size_t moved = 0;
};

void keyBytes(benchmark::State& state, uint16_t key, size_t goal, size_t& out) {
  size_t bytes = 0;
  for (auto _ : state) bytes = bytesForKey(key);
  state.counters["bytes"] = static_cast<double>(bytes);
  out = bytes;
  if (bytes > goal) state.SkipWithError("GOAL MISSED: the key wrote more bytes than its goal");
}

// Prints a figure against its goal; false when it was missed or not measured.
bool goalMet(const char* what, size_t bytes, size_t goal) {
  const bool met = bytes > 0 && bytes <= goal;
  std::printf("  %s: %zu bytes (goal: at most %zu)%s\n", what, bytes, goal,
              met ? "" : "\nGOAL MISSED");
  return met;
}

int run(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Figures f;
  benchmark::RegisterBenchmark("BM_TypeOneCharacter", [&f](benchmark::State& s) {
    keyBytes(s, keyWord(47, 'V'), kTypedGoalBytes, f.typed);
  });
  benchmark::RegisterBenchmark("BM_MoveCursorOnePosition", [&f](benchmark::State& s) {
    keyBytes(s, keyWord(75, 0), kMoveGoalBytes, f.moved);  // Left
  });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nGoals:\n");
  const bool typed = goalMet("one typed character", f.typed, kTypedGoalBytes);
  const bool moved = goalMet("one cursor move", f.moved, kMoveGoalBytes);
  return typed && moved ? 0 : 1;
}

}  // namespace
}  // namespace sslog

int main(int argc, char** argv) { return sslog::run(argc, argv); }
