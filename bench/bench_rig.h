#pragma once
// What the store benchmarks share: the logger on a headless machine, and the time a
// benchmark's measured part took over all the runs the library made of it.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>

#include "core/contest_data.h"
#include "platform/headless/headless.h"
#include "toolkit/toolkit.h"

namespace sslog::bench {

using Clock = std::chrono::steady_clock;

// Seconds over all iterations, and the slowest one: a synced write now and then waits for
// the disk's other writers.
struct Timing {
  double seconds = 0;
  double slowest = 0;
  int64_t iterations = 0;
  bool failed = false;
  // `n` iterations that took `d` together.
  void add(Clock::duration d, int64_t n = 1) {
    const double s = std::chrono::duration<double>(d).count();
    seconds += s;
    slowest = std::max(slowest, s / static_cast<double>(n));
    iterations += n;
  }
  bool measured() const { return iterations > 0 && !failed; }
  double mean() const { return seconds / static_cast<double>(iterations); }
};

// A headless machine with its toolkit and logger, fixed in memory because each points at
// the one before.
struct Rig {
  HeadlessBackend backend;
  Machine m;
  Toolkit tk;
  Logger lg;
  Rig() {
    headlessMachine(m, backend);
    ToolkitAttach(tk, m);
    lg.tk = &tk;
  }
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;
  // Runs part of the program; false when it ended the program instead of returning.
  bool run(const std::function<void()>& body) {
    bool returned = false;
    runHeadless(m, [&](Machine&) {
      body();
      returned = true;
    });
    return returned;
  }
};

}  // namespace sslog::bench
