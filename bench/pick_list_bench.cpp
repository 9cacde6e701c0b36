// F5's list over a full log: 999998 contacts in the store, loaded from the same ss.dat as
// store_bench's.
//   BM_OpenList   F5 to the first look for input: the window of the newest 500 contacts
//                 fetched, their lines made, the screen saved, the box and bar drawn
//   one line      Up and Down in turn inside the page: the old and the new highlighted line
//                 drawn again, and the bytes the terminal is sent for it
// Goals: the list open in under 5 ms; a one-line move in under 1 ms that sends only the
// rows it changed. The program times the runs itself, prints each goal against its figure
// at the end and exits with 1, after a "GOAL MISSED" line, when one is missed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_rig.h"
#include "core/pick_contact.h"
#include "picklist/toolkit_init.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/terminal_backend.h"
#include "sample_log.h"

namespace sslog::bench {
namespace {

constexpr double kOpenGoalSeconds = 5e-3;
constexpr double kMoveGoalSeconds = 1e-3;
constexpr int kMoves = 2000;
// Two list lines of 76 cells each, with their colours and the cursor moves between them.
constexpr size_t kMoveBytesGoal = 2 * 76 + 64;

uint16_t extendedKey(int scan) { return keyWord(scan, 0); }

void openList(benchmark::State& state, Rig& rig, Timing& t) {
  Logger& lg = rig.lg;
  for (auto _ : state) {
    Clock::time_point start, shown;
    rig.backend.call([&](Machine&) { shown = Clock::now(); });
    rig.backend.key(keyWord(1, 27));  // ESC
    start = Clock::now();
    if (!rig.run([&] { pickContact(lg, lg.contest.qsoCount); })) {
      t.failed = true;
      return state.SkipWithError("the list ended the program");
    }
    t.add(shown - start);
  }
}

struct MoveFigures {
  Timing time;
  size_t mostBytes = 0;
  int mostRows = 0;
};

int rowsChanged(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  int rows = 0;
  for (size_t row = 0; row < 25; ++row) {
    const size_t at = row * 160;
    if (!std::equal(a.begin() + static_cast<long>(at), a.begin() + static_cast<long>(at + 160),
                    b.begin() + static_cast<long>(at)))
      ++rows;
  }
  return rows;
}

bool moveOneLine(Rig& rig, MoveFigures& f) {
  Logger& lg = rig.lg;
  RendererState renderer;
  Frame frame;
  std::vector<uint8_t> before;
  Clock::time_point last;
  auto mark = [&](Machine& m, bool first) {
    const Clock::time_point now = Clock::now();
    frameFromMachine(m, frame);
    const std::string bytes = renderFrame(renderer, frame, RenderOptions{});
    if (!first) {
      f.time.add(now - last);
      f.mostBytes = std::max(f.mostBytes, bytes.size());
      f.mostRows = std::max(f.mostRows, rowsChanged(before, m.video.mem));
    }
    before = m.video.mem;
    last = Clock::now();
  };
  rig.backend.call([&](Machine& m) { mark(m, true); });
  for (int i = 0; i < kMoves; ++i) {
    rig.backend.key(extendedKey(i % 2 == 0 ? 72 : 80));  // Up, then Down
    rig.backend.call([&](Machine& m) { mark(m, false); });
  }
  rig.backend.key(keyWord(1, 27));
  return rig.run([&] { pickContact(lg, lg.contest.qsoCount); });
}

int run(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ScratchDir dir;
  if (!sampleLogReady("pick_list_bench", dir)) return 1;
  std::string failure;
  const auto rig = loadedSampleRig(failure);
  if (!failure.empty()) {
    std::printf("GOAL MISSED: %s\n", failure.c_str());
    return 1;
  }
  ToolkitInit(rig->tk, rig->lg.pick, rig->lg.params);
  Timing open;
  benchmark::RegisterBenchmark("BM_OpenList", [&](benchmark::State& s) {
    openList(s, *rig, open);
  })->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  MoveFigures move;
  const bool moved = moveOneLine(*rig, move);

  std::printf("\nGoals, from this program's own timing of the same runs:\n");
  int status = 0;
  if (!open.measured() || !moved || !move.time.measured()) {
    std::printf("GOAL MISSED: the list could not be measured\n");
    return 1;
  }
  std::printf("  F5 at %d contacts: %.3f ms, slowest %.3f ms (goal: under %.0f ms)\n",
              static_cast<int>(kFullLogContacts), open.mean() * 1e3, open.slowest * 1e3,
              kOpenGoalSeconds * 1e3);
  if (open.mean() >= kOpenGoalSeconds) {
    std::printf("GOAL MISSED: F5 takes 5 ms or more\n");
    status = 1;
  }
  std::printf(
      "  one line: %.1f us, slowest %.1f us (goal: under %.0f us); at most %d rows "
      "changed, %zu bytes sent (goal: 2 rows, at most %zu bytes)\n",
      move.time.mean() * 1e6, move.time.slowest * 1e6, kMoveGoalSeconds * 1e6, move.mostRows,
      move.mostBytes, kMoveBytesGoal);
  if (move.time.mean() >= kMoveGoalSeconds) {
    std::printf("GOAL MISSED: a one-line move takes 1 ms or more\n");
    status = 1;
  }
  if (move.mostRows > 2 || move.mostBytes > kMoveBytesGoal) {
    std::printf("GOAL MISSED: a one-line move sends more than the two lines it changes\n");
    status = 1;
  }
  return status;
}

}  // namespace
}  // namespace sslog::bench

int main(int argc, char** argv) { return sslog::bench::run(argc, argv); }
