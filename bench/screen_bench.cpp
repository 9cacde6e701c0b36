// The six pictures on the headless machine:
//   BM_ShowScreenImage/<picture>    decoding the picture and copying it into video memory,
//                                   as its entry does
//   BM_DecodeScreenImage/<picture>  the decoding alone, into the work area
// Goal: showing a picture takes under 50 us, so that switching between the main screen,
// the help pages and the section list is instantaneous. The program times the shows beside
// the benchmark figures, prints the goal against them at the end and exits with 1, after a
// "GOAL MISSED" line, when a picture misses it.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/headless/headless.h"
#include "screens/screens.h"
#include "toolkit/screen_image.h"
#include "toolkit/toolkit.h"

namespace sslog {
namespace {

constexpr double kShowGoalSeconds = 50e-6;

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

// Prints the goal against each picture; false when one missed it or could not be shown.
bool reportGoals(const std::array<ShowFigure, kPictures.size()>& figures) {
  bool met = true;
  std::printf("\nGoal: a picture shown in under %.0f us\n", kShowGoalSeconds * 1e6);
  for (size_t i = 0; i < kPictures.size(); ++i) {
    const ShowFigure& f = figures[i];
    if (f.iterations == 0 && !f.failed) continue;  // left out by a filter
    if (f.failed) {
      std::printf("GOAL MISSED: %s could not be shown\n", kPictures[i].name);
      met = false;
      continue;
    }
    std::printf("  %-24s %.2f us a show\n", kPictures[i].name, f.mean() * 1e6);
    if (f.mean() >= kShowGoalSeconds) {
      std::printf("GOAL MISSED: %s takes 50 us or more\n", kPictures[i].name);
      met = false;
    }
  }
  return met;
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
  return reportGoals(figures) ? 0 : 1;
}

}  // namespace
}  // namespace sslog

int main(int argc, char** argv) { return sslog::run(argc, argv); }
