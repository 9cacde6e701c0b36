#pragma once
// A goal measured against its reference in the same run: reference A and subject B run in
// turns, A B A B ..., so that whatever else loads the machine weighs on both alike. Each
// pair gives one ratio B / A; the goal holds the median of the ratios, and the spread
// (lowest and highest) is printed beside it so that a reader can tell noise from change.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sslog::bench {

// At least this many pairs for any goal: the median of fewer is one unlucky sample away
// from another figure.
constexpr int kMinPairs = 7;

// One side of a pair: a duration in any unit (both sides the same), or nothing when the
// sample could not be taken.
using Sample = std::function<std::optional<double>()>;

// The middle value, or the mean of the two middle ones; -1 for none.
inline double median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Paired {
  std::vector<double> ref, subject, ratios;
  int missed = 0;  // pairs where one side gave nothing
  double ratio() const { return median(ratios); }
  double lowest() const {
    return ratios.empty() ? -1 : *std::min_element(ratios.begin(), ratios.end());
  }
  double highest() const {
    return ratios.empty() ? -1 : *std::max_element(ratios.begin(), ratios.end());
  }
  // A pair counts only when both sides were taken.
  void add(std::optional<double> a, std::optional<double> b) {
    if (!a || !b || *a <= 0) {
      ++missed;
      return;
    }
    ref.push_back(*a);
    subject.push_back(*b);
    ratios.push_back(*b / *a);
  }
};

// One timed call of `f`, which says whether it did its work: the milliseconds it took, or
// nothing when it failed.
template <class F>
std::optional<double> timedMs(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  const bool ok = f();
  const auto took = std::chrono::steady_clock::now() - start;
  if (!ok) return std::nullopt;
  return std::chrono::duration<double, std::milli>(took).count();
}

// The processor time of the whole process, all its threads: a figure of work done in this
// process alone, which a machine busy with other work cannot stretch by taking the processor
// away in the middle of it (a wall-clock sample of 2 ms was often twice as long then).
inline double processCpuMs() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// As timedMs, in the process's processor time: for work that only computes, in this process.
template <class F>
std::optional<double> cpuMs(F&& f) {
  const double start = processCpuMs();
  const bool ok = f();
  const double took = processCpuMs() - start;
  if (!ok) return std::nullopt;
  return took;
}

// `pairs` pairs, the reference first in each.
inline Paired runPairs(int pairs, const Sample& ref, const Sample& subject) {
  Paired p;
  for (int i = 0; i < std::max(pairs, kMinPairs); ++i) {
    const std::optional<double> a = ref();
    const std::optional<double> b = subject();
    p.add(a, b);
  }
  return p;
}

// The goals of one program: each printed as it is judged, the program's exit status at the
// end.
class Goals {
 public:
  // `unit` names what the two medians are in ("ms", "us", "bytes").
  bool judge(const std::string& what, const Paired& p, double goal, const char* unit = "ms") {
    const bool measured = static_cast<int>(p.ratios.size()) >= kMinPairs;
    const bool met = measured && p.ratio() <= goal;
    std::printf(
        "  %-46s %9.3f %s / %9.3f %s = %6.2f x (%.2f-%.2f, %zu pairs%s)  goal <= %.2f x  %s\n",
        what.c_str(), median(p.subject), unit, median(p.ref), unit, p.ratio(), p.lowest(),
        p.highest(), p.ratios.size(), p.missed > 0 ? ", some lost" : "", goal,
        met ? "met" : (measured ? "GOAL MISSED" : "GOAL MISSED: not measured"));
    failed_ = failed_ || !met;
    return met;
  }
  // A figure that could not be measured at all fails its goal.
  void missing(const std::string& what, const std::string& why) {
    std::printf("  %-46s GOAL MISSED: %s\n", what.c_str(), why.c_str());
    failed_ = true;
  }
  bool failed() const { return failed_; }
  int status() const { return failed_ ? 1 : 0; }

 private:
  bool failed_ = false;
};

}  // namespace sslog::bench
