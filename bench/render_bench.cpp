// What the renderer costs in bytes and time: typing, moving the cursor, repainting a screen.
//
//   render_bench                          the benchmarks; counter "bytes" is bytes per frame
//
// Goals: the bytes of each kind of frame, counted once after the benchmarks, at most a
// fixed count each, about 1.25 times today's for a full repaint and twice today's for the
// small frames, and none for an unchanged frame. Bytes are what a slow line or a remote
// terminal waits for, and a renderer gives the same count on every machine, so a fixed
// count is a goal that fails only when the renderer sends more. Exits with 1, after a
// `GOAL MISSED` line, when one is missed.
//   render_bench --dump-screen=FILE       writes the logging screen for ncurses_paint
//   render_bench --write-repaint=FILE     writes our full repaint of it, to look at or count
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/terminal/renderer.h"

namespace sslog {
namespace {

// The colours of the logging screen.
constexpr uint8_t kTitle = 0x70;       // black on grey
constexpr uint8_t kLogFrame = 0x1B;    // bright cyan on blue
constexpr uint8_t kLogText = 0x17;     // grey on blue
constexpr uint8_t kLogCall = 0x1F;     // white on blue
constexpr uint8_t kLogMult = 0x1E;     // yellow on blue
constexpr uint8_t kDupe = 0x4F;        // white on red
constexpr uint8_t kEntryFrame = 0x3F;  // white on cyan
constexpr uint8_t kEntryLabel = 0x30;  // black on cyan
constexpr uint8_t kField = 0x70;       // black on grey
constexpr uint8_t kScore = 0x0A;       // bright green on black
constexpr uint8_t kRate = 0x0E;        // yellow on black
constexpr uint8_t kPartial = 0x0B;     // bright cyan on black
constexpr uint8_t kKeyNumber = 0x0F;   // white on black
constexpr uint8_t kKeyLabel = 0x30;    // black on cyan

constexpr int kCallRow = 15;
constexpr int kCallCol = 9;

void cell(Frame& f, int row, int col, uint8_t ch, uint8_t attr) {
  const size_t i = static_cast<size_t>((row * f.cols + col) * 2);
  f.cells[i] = ch;
  f.cells[i + 1] = attr;
}

void text(Frame& f, int row, int col, std::string_view s, uint8_t attr) {
  for (size_t i = 0; i < s.size() && col + static_cast<int>(i) < f.cols; ++i) {
    cell(f, row, col + static_cast<int>(i), static_cast<uint8_t>(s[i]), attr);
  }
}

void fill(Frame& f, int row, int from, int to, uint8_t ch, uint8_t attr) {
  for (int col = from; col < to; ++col) cell(f, row, col, ch, attr);
}

// A box of code page 437 line characters: corners, then horizontal and vertical bars.
void box(Frame& f, int top, int bottom, std::array<uint8_t, 6> lines, uint8_t attr) {
  fill(f, top, 1, 79, lines[4], attr);
  fill(f, bottom, 1, 79, lines[4], attr);
  cell(f, top, 0, lines[0], attr);
  cell(f, top, 79, lines[1], attr);
  cell(f, bottom, 0, lines[2], attr);
  cell(f, bottom, 79, lines[3], attr);
  for (int row = top + 1; row < bottom; ++row) {
    fill(f, row, 1, 79, ' ', attr);
    cell(f, row, 0, lines[5], attr);
    cell(f, row, 79, lines[5], attr);
  }
}

constexpr std::array<uint8_t, 6> kDouble = {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
constexpr std::array<uint8_t, 6> kSingle = {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};

constexpr std::array<const char*, 11> kCalls = {"DL1ABC", "OH2BH", "K1ABC", "JA1XYZ",
                                                "VK2AB",  "PY2ZZ", "G4ABC", "EA8XX",
                                                "OH2BH",  "UA9AA", "ZS6AB"};

void logLine(Frame& f, int row, int number, const char* call, bool dupe) {
  char line[80];
  std::snprintf(line, sizeof line, "%5d 14%03d.%d CW 12:%02d", number, 10 + number % 80,
                number % 10, number % 60);
  text(f, row, 2, line, kLogText);
  fill(f, row, 26, 36, ' ', kLogCall);
  text(f, row, 26, call, kLogCall);
  text(f, row, 38, "599 14  599 ", kLogText);
  text(f, row, 50, number % 3 == 0 ? "15 M" : "14  ", number % 3 == 0 ? kLogMult : kLogText);
  if (dupe) text(f, row, 56, " DUPE ", kDupe);
}

// The logging screen: title bar, the log in a double box, the entry window in a single box,
// score and rate lines on black, the key bar.
Frame loggingScreen(int firstQso = 100) {
  Frame f;
  f.cells.assign(static_cast<size_t>(f.rows * f.cols * 2), 0);
  fill(f, 0, 0, 80, ' ', kTitle);
  text(f, 0, 1, "sslog 0.1   CQ WW DX CW   DL1ABC", kTitle);
  text(f, 0, 62, "20m  12:34:56z", kTitle);
  box(f, 1, 13, kDouble, kLogFrame);
  text(f, 1, 3, " Log ", kLogMult);
  for (int i = 0; i < 11; ++i) {
    logLine(f, 2 + i, firstQso + i, kCalls[static_cast<size_t>((firstQso + i) % 11)], i == 8);
  }
  box(f, 14, 17, kSingle, kEntryFrame);
  text(f, 14, 3, " Entry ", kEntryFrame);
  text(f, kCallRow, 2, "Call:", kEntryLabel);
  fill(f, kCallRow, kCallCol, kCallCol + 12, ' ', kField);
  text(f, kCallRow, 24, "Sent: 599 14   Rcvd:", kEntryLabel);
  fill(f, kCallRow, 45, 53, ' ', kField);
  text(f, 16, 2, "Freq: 14025.0   Mode: CW   Zone: 14   Country: Fed. Rep. of Germany",
       kEntryLabel);
  for (int row = 18; row < 24; ++row) fill(f, row, 0, 80, ' ', 0x07);
  text(f, 18, 1, "Zones 12  Countries 34  QSOs 1234  Points 3456  Score 158,976", kScore);
  text(f, 19, 1, "Rate 120/h last 10   98/h last 100   Best hour 143", kRate);
  text(f, 20, 1, "DL1AB DL1ABC DL1ABD DL1ABF DL1ABZ DL1ACA", kPartial);
  text(f, 22, 1, "Ready.", 0x07);
  fill(f, 24, 0, 80, ' ', kKeyLabel);
  for (int key = 1; key <= 10; ++key) {
    static constexpr std::array<const char*, 10> kLabels = {"Help", "Log",  "Edit", "Mult", "Band",
                                                            "Mode", "Rate", "Chk",  "Win",  "Quit"};
    const int col = (key - 1) * 8;
    text(f, 24, col, std::to_string(key), kKeyNumber);
    text(f, 24, col + (key == 10 ? 2 : 1), kLabels[static_cast<size_t>(key - 1)], kKeyLabel);
  }
  f.cursorRow = kCallRow;
  f.cursorCol = kCallCol;
  f.cursorVisible = true;
  return f;
}

// The screen after each key of a call typed into the call field.
std::vector<Frame> typingFrames() {
  std::vector<Frame> frames{loggingScreen()};
  const std::string_view call = "PA3XYZ";
  for (size_t i = 0; i < call.size(); ++i) {
    Frame f = frames.back();
    cell(f, kCallRow, kCallCol + static_cast<int>(i), static_cast<uint8_t>(call[i]), kField);
    f.cursorCol = kCallCol + static_cast<int>(i) + 1;
    frames.push_back(f);
  }
  return frames;
}

constexpr std::array<RenderOptions, 3> kModes = {
    {{false, false, false}, {true, false, false}, {false, true, false}}};
constexpr std::array<const char*, 3> kModeNames = {"colour16", "truecolor", "monochrome"};

void reportBytes(benchmark::State& state, size_t totalBytes) {
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(totalBytes), benchmark::Counter::kAvgIterations);
  state.SetBytesProcessed(static_cast<int64_t>(totalBytes));
}

void BM_FullRepaint(benchmark::State& state) {
  const RenderOptions options = kModes[static_cast<size_t>(state.range(0))];
  state.SetLabel(kModeNames[static_cast<size_t>(state.range(0))]);
  const Frame screen = loggingScreen();
  RendererState renderer;
  size_t total = 0;
  for (auto _ : state) {
    rendererInvalidate(renderer);
    const std::string bytes = renderFrame(renderer, screen, options);
    total += bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  reportBytes(state, total);
}
BENCHMARK(BM_FullRepaint)->DenseRange(0, 2);

// The bytes of each key, typing the call and then rubbing it out, from one pass.
void reportKeys(benchmark::State& state, const std::vector<Frame>& frames,
                const RenderOptions& options) {
  RendererState renderer;
  renderFrame(renderer, frames[0], options);
  size_t typed = 0, rubbedOut = 0;
  for (size_t i = 1; i < frames.size(); ++i) {
    typed += renderFrame(renderer, frames[i], options).size();
  }
  for (size_t i = frames.size() - 1; i-- > 0;) {
    rubbedOut += renderFrame(renderer, frames[i], options).size();
  }
  const auto keys = static_cast<double>(frames.size() - 1);
  state.counters["typed"] = static_cast<double>(typed) / keys;
  state.counters["rubbed_out"] = static_cast<double>(rubbedOut) / keys;
}

// Types the call and rubs it out again, one key per frame: every frame is one key.
// "typed" and "rubbed_out" are the mean bytes of the two kinds of key.
void BM_TypeOneCharacter(benchmark::State& state) {
  const RenderOptions options = kModes[static_cast<size_t>(state.range(0))];
  state.SetLabel(kModeNames[static_cast<size_t>(state.range(0))]);
  const std::vector<Frame> frames = typingFrames();
  RendererState renderer;
  renderFrame(renderer, frames[0], options);
  size_t at = 0;
  int step = 1;
  size_t total = 0;
  for (auto _ : state) {
    if (at + 1 == frames.size()) step = -1;
    if (at == 0) step = 1;
    at = static_cast<size_t>(static_cast<int>(at) + step);
    const std::string bytes = renderFrame(renderer, frames[at], options);
    total += bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  reportBytes(state, total);
  reportKeys(state, frames, options);
}
BENCHMARK(BM_TypeOneCharacter)->DenseRange(0, 2);

void BM_MoveCursor(benchmark::State& state) {
  Frame frame = loggingScreen();
  RendererState renderer;
  renderFrame(renderer, frame, kModes[0]);
  size_t total = 0;
  for (auto _ : state) {
    frame.cursorCol = frame.cursorCol == kCallCol ? kCallCol + 1 : kCallCol;
    const std::string bytes = renderFrame(renderer, frame, kModes[0]);
    total += bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  reportBytes(state, total);
}
BENCHMARK(BM_MoveCursor);

// A QSO logged: the log scrolls by one line, the field empties, the score changes.
void BM_LogOneQso(benchmark::State& state) {
  std::array<Frame, 2> frames = {loggingScreen(100), loggingScreen(101)};
  text(frames[1], 18, 30, "1235", kScore);
  RendererState renderer;
  renderFrame(renderer, frames[0], kModes[0]);
  size_t at = 0;
  size_t total = 0;
  for (auto _ : state) {
    at ^= 1;
    const std::string bytes = renderFrame(renderer, frames[at], kModes[0]);
    total += bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  reportBytes(state, total);
}
BENCHMARK(BM_LogOneQso);

void BM_UnchangedFrame(benchmark::State& state) {
  const Frame frame = loggingScreen();
  RendererState renderer;
  renderFrame(renderer, frame, kModes[0]);
  size_t total = 0;
  for (auto _ : state) {
    const std::string bytes = renderFrame(renderer, frame, kModes[0]);
    total += bytes.size();
    benchmark::DoNotOptimize(bytes.data());
  }
  reportBytes(state, total);
}
BENCHMARK(BM_UnchangedFrame);

struct ByteGoal {
  std::string what;
  double bytes;
  double most;
};

// The mean bytes of a key typed and of one rubbed out, typing the call and back.
std::pair<double, double> keyBytes(const RenderOptions& options) {
  const std::vector<Frame> frames = typingFrames();
  RendererState renderer;
  renderFrame(renderer, frames[0], options);
  size_t typed = 0, rubbedOut = 0;
  for (size_t i = 1; i < frames.size(); ++i)
    typed += renderFrame(renderer, frames[i], options).size();
  for (size_t i = frames.size() - 1; i-- > 0;) {
    rubbedOut += renderFrame(renderer, frames[i], options).size();
  }
  const auto keys = static_cast<double>(frames.size() - 1);
  return {static_cast<double>(typed) / keys, static_cast<double>(rubbedOut) / keys};
}

// The bytes of `next` after `first` was sent.
double bytesAfter(const Frame& first, const Frame& next) {
  RendererState renderer;
  renderFrame(renderer, first, kModes[0]);
  return static_cast<double>(renderFrame(renderer, next, kModes[0]).size());
}

int judgeBytes() {
  constexpr std::array<double, 3> kRepaint = {3500, 5200, 3200};  // today 2787, 4154, 2567
  constexpr std::array<double, 3> kTyped = {4, 8, 4};             // today 1.8, 4.2, 1.7
  constexpr std::array<double, 3> kRubbed = {22, 22, 34};         // today 11, 11, 17
  std::vector<ByteGoal> goals;
  for (size_t m = 0; m < kModes.size(); ++m) {
    RendererState renderer;
    const double repaint =
        static_cast<double>(renderFrame(renderer, loggingScreen(), kModes[m]).size());
    const auto [typed, rubbed] = keyBytes(kModes[m]);
    const std::string mode = std::string(" (") + kModeNames[m] + ")";
    goals.push_back({"full repaint" + mode, repaint, kRepaint[m]});
    goals.push_back({"a key typed" + mode, typed, kTyped[m]});
    goals.push_back({"a key rubbed out" + mode, rubbed, kRubbed[m]});
  }
  Frame moved = loggingScreen();
  moved.cursorCol = kCallCol + 1;
  Frame logged = loggingScreen(101);
  text(logged, 18, 30, "1235", kScore);
  goals.push_back({"the cursor moved one cell", bytesAfter(loggingScreen(), moved), 12});  // 8
  goals.push_back({"one contact logged", bytesAfter(loggingScreen(100), logged), 900});    // 581
  goals.push_back({"an unchanged frame", bytesAfter(loggingScreen(), loggingScreen()), 0});
  std::printf("\nGoals: bytes per frame, at most a fixed count:\n");
  bool met = true;
  for (const ByteGoal& g : goals) {
    const bool ok = g.bytes <= g.most;
    std::printf("  %-36s %8.1f bytes  goal <= %6.0f  %s\n", g.what.c_str(), g.bytes, g.most,
                ok ? "met" : "GOAL MISSED");
    met = met && ok;
  }
  return met ? 0 : 1;
}

// The screen as text for ncurses_paint: "rows cols cursorRow cursorCol", then one line per
// row of "codepoint:attribute" in hex, so that it needs no code page table of its own.
bool dumpScreen(const char* path) {
  FILE* out = std::fopen(path, "w");
  if (out == nullptr) return false;
  const Frame f = loggingScreen();
  std::fprintf(out, "%d %d %d %d\n", f.rows, f.cols, f.cursorRow, f.cursorCol);
  for (int row = 0; row < f.rows; ++row) {
    for (int col = 0; col < f.cols; ++col) {
      const size_t i = static_cast<size_t>((row * f.cols + col) * 2);
      std::fprintf(out, "%s%x:%02x", col == 0 ? "" : " ",
                   static_cast<unsigned>(cp437ToUnicode(f.cells[i])), f.cells[i + 1]);
    }
    std::fputc('\n', out);
  }
  return std::fclose(out) == 0;
}

bool writeRepaint(const char* path) {
  FILE* out = std::fopen(path, "wb");
  if (out == nullptr) return false;
  RendererState renderer;
  const std::string bytes = renderFrame(renderer, loggingScreen(), kModes[0]);
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  std::fprintf(stderr, "full repaint: %zu bytes\n", bytes.size());
  return std::fclose(out) == 0;
}

}  // namespace
}  // namespace sslog

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--dump-screen=")) return sslog::dumpScreen(argv[i] + 14) ? 0 : 1;
    if (arg.starts_with("--write-repaint=")) return sslog::writeRepaint(argv[i] + 16) ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return sslog::judgeBytes();
}
