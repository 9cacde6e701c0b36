// Bytes the terminal receives for one keystroke in a field: the real field editor changes
// video memory, the real renderer turns the change into bytes. Goals: one typed character
// at most 24 bytes, one cursor move at most 12.
#include <benchmark/benchmark.h>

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

void BM_TypeOneCharacter(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) bytes = bytesForKey(keyWord(47, 'V'));
  state.counters["bytes"] = static_cast<double>(bytes);
  if (bytes > 24) state.SkipWithError("one typed character wrote more than 24 bytes");
}
BENCHMARK(BM_TypeOneCharacter);

void BM_MoveCursorOnePosition(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) bytes = bytesForKey(keyWord(75, 0));  // Left
  state.counters["bytes"] = static_cast<double>(bytes);
  if (bytes > 12) state.SkipWithError("one cursor move wrote more than 12 bytes");
}
BENCHMARK(BM_MoveCursorOnePosition);

}  // namespace
}  // namespace sslog

BENCHMARK_MAIN();
