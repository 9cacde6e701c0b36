// F5's list over a full log: 999998 contacts in the store, loaded from the same ss.dat as
// store_bench's.
//   BM_OpenList   F5 to the first look for input: the window of the newest 500 contacts
//                 fetched, their lines made, the screen saved, the box and bar drawn
//   one line      Up and Down in turn inside the page: the old and the new highlighted line
//                 drawn again, and the bytes the terminal is sent for it
// Goals: the list open at most 100 x the newest 500 contacts fetched from the store, the
// least it pays, measured in turns with it (fetch, open, fetch, open ...), the median of
// the pairs' ratios; a one-line move that changes only its two rows and sends at most 216
// bytes for them. The move's time has no goal: a microsecond, and nothing in the same run
// to hold it against that would not be the move itself. The program prints each goal at
// the end and exits with 1, after a "GOAL MISSED" line, when one is missed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_rig.h"
#include "core/pick_contact.h"
#include "paired.h"
#include "picklist/pick_start.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/terminal_backend.h"
#include "sample_log.h"
#include "toolkit/record_store.h"

namespace sslog::bench {
namespace {

constexpr double kOpenToFetchGoal = 100;
constexpr int kPairs = 7;
constexpr int32_t kWindow = 500;  // the newest contacts the list fetches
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

// The newest kWindow contacts fetched one by one, as the list must at least do.
bool fetchNewest(Rig& rig) {
  ContactRecord r;
  const int32_t last = rig.lg.contest.qsoCount;
  for (int32_t n = last; n > last - kWindow; --n) {
    if (StoreGet(rig.tk, rig.lg.contest.storeHandle, n, &r) != 0) return false;
  }
  benchmark::DoNotOptimize(r);
  return true;
}

// F5 to its first look for input, ended by ESC; the time to the look.
std::optional<double> openOnce(Rig& rig) {
  double shown = 0;
  rig.backend.call([&](Machine&) { shown = processCpuMs(); });
  rig.backend.key(keyWord(1, 27));  // ESC
  const double start = processCpuMs();
  if (!rig.run([&] { pickContact(rig.lg, rig.lg.contest.qsoCount); })) return std::nullopt;
  return shown - start;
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
  ToolkitInit(rig->tk, rig->lg.params, PickLayerStart(rig->tk, rig->lg.pick, rig->lg.params));
  Timing open;
  benchmark::RegisterBenchmark("BM_OpenList", [&](benchmark::State& s) {
    openList(s, *rig, open);
  })->Unit(benchmark::kMicrosecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  MoveFigures move;
  const bool moved = moveOneLine(*rig, move);

  std::printf("\nGoals: subject / reference in turns, the median of the pairs' ratios:\n");
  Goals goals;
  if (!open.measured() || !moved || !move.time.measured()) {
    goals.missing("F5 and the one-line move", "could not be measured");
    return goals.status();
  }
  goals.judge("F5 at 999998 / the newest 500 fetched",
              runPairs(
                  kPairs, [&] { return cpuMs([&] { return fetchNewest(*rig); }); },
                  [&] { return openOnce(*rig); }),
              kOpenToFetchGoal);
  const bool small = move.mostRows <= 2 && move.mostBytes <= kMoveBytesGoal;
  std::printf(
      "  %-46s %zu bytes, %d rows changed (%.1f us, no goal)  goal <= %zu bytes, 2 rows  %s\n",
      "one-line move", move.mostBytes, move.mostRows, move.time.mean() * 1e6, kMoveBytesGoal,
      small ? "met" : "GOAL MISSED");
  if (!small) goals.missing("one-line move", "sends more than the two lines it changes");
  return goals.status();
}

}  // namespace
}  // namespace sslog::bench

int main(int argc, char** argv) { return sslog::bench::run(argc, argv); }
