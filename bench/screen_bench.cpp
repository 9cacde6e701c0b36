// The six pictures on the headless machine:
//   BM_ShowScreenImage/<picture>    decoding the picture and copying it into video memory,
//                                   as its entry does
//   BM_DecodeScreenImage/<picture>  the decoding alone, into the work area
// Goal, apart from the library's table: showing a picture at most 100 x copying the same
// 4000 bytes of screen into video memory, the least any show pays, measured in turns with
// it, a thousand of each a sample, the median of the pairs' ratios. The program prints the
// goal for each picture at the end and exits with 1, after a "GOAL MISSED" line, when a
// picture misses it.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "paired.h"
#include "platform/headless/headless.h"
#include "screens/screens.h"
#include "toolkit/screen_image.h"
#include "toolkit/toolkit.h"

namespace sslog {
namespace {

constexpr double kShowToCopyGoal = 100;
constexpr int kPairs = 15;
constexpr int kBatch = 1000;
// A copy is some 60 times quicker than a show: each sample of the reference makes this many
// times as many copies, counted as kBatch, so that both sides of a pair take about as long
// and a machine busy with other work slows both alike.
constexpr int kCopiesPerShow = 50;

struct Picture {
  const char* name;
  const ScreenImage& (*image)();
};

constexpr std::array<Picture, 6> kPictures{{
    {"MainScreen", mainScreenImage},
    {"SectionListScreen", sectionListScreenImage},
    {"CurrentSectionListScreen", currentSectionListScreenImage},
    {"StarFieldScreen", starFieldScreenImage},
    {"FieldHelpScreen", fieldHelpScreenImage},
    {"HelpTextScreen", helpTextScreenImage},
}};

// The program's own timing of the shows: the whole loop over its iterations.
struct ShowFigure {
  double seconds = 0;
  int64_t iterations = 0;
  bool failed = false;
  double mean() const { return seconds / static_cast<double>(iterations); }
};

void showScreenImage(benchmark::State& state, const Picture& pic, ShowFigure& figure) {
  HeadlessBackend backend;
  Machine m;
  headlessMachine(m, backend);
  Toolkit tk;
  ToolkitAttach(tk, m);
  const ScreenImage& image = pic.image();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    ShowScreenImage(tk, image, 0, 0);
    benchmark::DoNotOptimize(m.video.mem.data());
    benchmark::ClobberMemory();
  }
  figure.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  figure.iterations += static_cast<int64_t>(state.iterations());
  state.counters["bytes"] = static_cast<double>(image.size);
  // Every picture is 80 x 25 and covers the whole screen: the last cell must be its own.
  const DecodedImage d = DecodeScreenImage(tk.imageState, image);
  if (d.cells != 80 * 25 || m.video.mem[3998] != DecodedChar(tk.imageState, 1999) ||
      m.video.mem[3999] != DecodedAttr(tk.imageState, 1999)) {
    figure.failed = true;
    state.SkipWithError("the picture did not reach the screen whole");
  }
}

void decodeScreenImage(benchmark::State& state, const Picture& pic) {
  ScreenImageState st;
  const ScreenImage& image = pic.image();
  for (auto _ : state) {
    benchmark::DoNotOptimize(DecodeScreenImage(st, image));
    benchmark::ClobberMemory();
  }
}

// Each picture shown a thousand times, in turns with its screen's bytes copied a thousand
// times; false when one missed its goal or did not reach the screen whole.
bool judgeShows(const std::array<ShowFigure, kPictures.size()>& figures) {
  bench::Goals goals;
  std::printf("\nGoal: subject / reference in turns, %d shows against %d copies a sample:\n",
              kBatch, kBatch * kCopiesPerShow);
  HeadlessBackend backend;
  Machine m;
  headlessMachine(m, backend);
  Toolkit tk;
  ToolkitAttach(tk, m);
  for (size_t i = 0; i < kPictures.size(); ++i) {
    if (figures[i].iterations == 0 && !figures[i].failed) continue;  // left out by a filter
    if (figures[i].failed) {
      goals.missing(kPictures[i].name, "not shown whole");
      continue;
    }
    const ScreenImage& image = kPictures[i].image();
    ShowScreenImage(tk, image, 0, 0);
    const std::vector<uint8_t> shown = m.video.mem;
    goals.judge(std::string(kPictures[i].name) + " shown / its bytes copied",
                bench::runPairs(
                    kPairs,
                    [&]() -> std::optional<double> {
                      const std::optional<double> ms = bench::cpuMs([&] {
                        for (int k = 0; k < kBatch * kCopiesPerShow; ++k) {
                          std::memcpy(m.video.mem.data(), shown.data(), shown.size());
                          benchmark::ClobberMemory();
                        }
                        return true;
                      });
                      if (!ms) return ms;
                      return *ms / kCopiesPerShow;
                    },
                    [&] {
                      return bench::cpuMs([&] {
                        for (int k = 0; k < kBatch; ++k) {
                          ShowScreenImage(tk, image, 0, 0);
                          benchmark::ClobberMemory();
                        }
                        return m.video.mem == shown;
                      });
                    }),
                kShowToCopyGoal);
  }
  return !goals.failed();
}

int run(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::array<ShowFigure, kPictures.size()> figures{};
  for (size_t i = 0; i < kPictures.size(); ++i) {
    const Picture& pic = kPictures[i];
    ShowFigure& figure = figures[i];
    benchmark::RegisterBenchmark(
        (std::string("BM_ShowScreenImage/") + pic.name).c_str(),
        [&pic, &figure](benchmark::State& s) { showScreenImage(s, pic, figure); })
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("BM_DecodeScreenImage/") + pic.name).c_str(),
                                 [&pic](benchmark::State& s) { decodeScreenImage(s, pic); })
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return judgeShows(figures) ? 0 : 1;
}

}  // namespace
}  // namespace sslog

int main(int argc, char** argv) { return sslog::run(argc, argv); }
