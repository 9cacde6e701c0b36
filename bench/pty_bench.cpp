// The built logger on a real 80 x 25 pty, timed by its output as a terminal sees it, at
// 1k, 10k, 100k and 999,998 contacts, with the pty's own round trip (an echo in raw mode)
// and `cat ss.dat > /dev/null` measured in the same run. Prints a table of medians and the
// goals, and exits with 1 after a `GOAL MISSED` line when one is missed.
//
//   build/bench/pty_bench                 every size
//   build/bench/pty_bench 1000 10000      only these sizes (goals of other sizes skipped)
//   build/bench/pty_bench --binary=PATH   another build of the logger, to compare
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "pty_rig.h"
#include "sample_log.h"

extern char** environ;

namespace sslog::bench {
namespace {

constexpr int kRuns = 5;           // start-ups (and F1s) per size
constexpr int kEchoes = 40;        // keys typed and rubbed out per size
constexpr int kEnters = 15;        // Enters on the call per size
constexpr int kLists = 5;          // F5s per size
constexpr size_t kPasteChars = 5000;
constexpr char kNewCall[] = "KZZZZZ";  // in no sample log: every dupe search is a miss

double ms(PtyClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Figures {
  std::vector<double> cat, startup, echo, floor, enter, f1, list, paste;
  double residentMb = -1;
  double fileMb = 0;
  bool failed = false;
};

// `cat ss.dat > /dev/null` as a process, start to end.
double catOnce() {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  char cat[] = "cat", file[] = "ss.dat";
  char* argv[] = {cat, file, nullptr};
  const auto start = PtyClock::now();
  pid_t pid = -1;
  const int r = posix_spawnp(&pid, "cat", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (r != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  return ms(PtyClock::now() - start);
}

// The pty alone: one byte to a raw-mode echo and back. Anything still waiting is read
// first and a trip counts only when exactly its own byte came back, so that no reply can
// pass for a later one's.
std::optional<double> roundTrip(PtyProgram& echo) {
  echo.drain();
  const size_t before = echo.bytesRead();
  const auto sent = echo.send("x");
  auto at = echo.until([&] { return echo.bytesRead() > before; }, 2000);
  if (!at || echo.bytesRead() != before + 1) return std::nullopt;
  return ms(*at - sent);
}

double residentMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1000.0;
  }
  return -1;
}

bool fail(Figures& f, const char* what, const PtyProgram& p) {
  std::printf("FAILED: %s; the screen:\n%s", what, p.contents().c_str());
  f.failed = true;
  return false;
}

// Started and on the band question, or on the UTC dialogue of an empty log; the time.
bool startUp(PtyProgram& p, bool empty, Figures& f) {
  const char* marker = empty ? "UTC DATE" : "Enter Current Band";
  auto at = p.until([&] { return p.shows(marker); });
  if (!at) return fail(f, "no first screen", p);
  f.startup.push_back(ms(*at - p.startedAt()));
  return true;
}

// The band given: the cursor waits in the call field.
bool toCallField(PtyProgram& p, Figures& f) {
  p.send("20\r");
  if (!p.until([&] { return p.cursorRow() == 19 && p.cursorCol() == 46 && p.cell(19, 2) == "2"; }))
    return fail(f, "the call field did not come", p);
  return true;
}

// Each key typed and rubbed out, and beside each one the pty's own round trip, so that
// both are measured under the same load.
bool echoes(PtyProgram& p, const std::string& dir, Figures& f) {
  PtyProgram echo(dir, nullptr);
  // The first trip waits for the echo to start; it is not a figure.
  if (!roundTrip(echo)) return fail(f, "the raw echo did not answer", echo);
  for (int i = 0; i < kEchoes; ++i) {
    for (const char* key : {"K", "\x7f"}) {
      const std::string shown = key[0] == 'K' ? "K" : " ";
      const auto sent = p.send(key);
      auto at = p.until([&] { return p.cell(19, 46) == shown; });
      if (!at) return fail(f, "a typed key did not show, or did not go", p);
      f.echo.push_back(ms(*at - sent));
      if (auto trip = roundTrip(echo)) f.floor.push_back(*trip);
    }
  }
  return true;
}

// Enter on a call in no contact: the dupe search runs through the whole log, then the
// cursor moves on to the number; Shift+Tab brings it back untimed.
bool enters(PtyProgram& p, Figures& f) {
  p.send(kNewCall);
  if (!p.until([&] { return p.row(19).find(kNewCall) != std::string::npos; }))
    return fail(f, "the call did not show", p);
  for (int i = 0; i < kEnters; ++i) {
    const auto sent = p.send("\r");
    auto at = p.until([&] { return p.cursorRow() == 19 && p.cursorCol() == 34; });
    if (!at) return fail(f, "Enter did not move on", p);
    f.enter.push_back(ms(*at - sent));
    p.send("\x1b[Z");
    if (!p.until([&] { return p.cursorRow() == 19 && p.cursorCol() == 46; }))
      return fail(f, "Shift+Tab did not go back", p);
  }
  return true;
}

// F5 until whatever screen it opens has settled, then ESC and back to the main loop.
bool lists(PtyProgram& p, Figures& f) {
  for (int i = 0; i < kLists; ++i) {
    const auto sent = p.send("\x1b[15~");
    auto at = p.settle(sent);
    if (!at) return fail(f, "F5 showed nothing", p);
    f.list.push_back(ms(*at - sent));
    p.send("\x1b");
    if (!p.settle(PtyClock::now())) return fail(f, "ESC did not leave the list", p);
    if (!p.until([&] { return p.cursorRow() == 19 && p.cursorCol() == 46; }))
      return fail(f, "the call field did not come back", p);
  }
  return true;
}

// A paste into the call field and F7 in the same write: the time to the section list.
bool paste(PtyProgram& p, Figures& f) {
  std::string keys;
  for (size_t i = 0; i < kPasteChars; ++i) keys += static_cast<char>('A' + i % 26);
  keys += "\x1b[18~";
  const auto start = PtyClock::now();
  p.send(keys);
  auto at = p.until([&] { return p.shows("Alberta"); });
  // A miss, not a failure of the run: the figures after it are still worth having.
  if (!at) {
    std::printf("F7 after the paste never showed the section list\n");
    return false;
  }
  f.paste.push_back(ms(*at - start));
  return true;
}

// One contact in a section the log has not had, logged with F1 as contact count + 1.
bool logNewMultiplier(PtyProgram& p, Figures& f) {
  p.send(std::string(kNewCall) + "\r12\rA\r72\rYU");
  if (!p.until([&] { return p.row(19).find("YU") != std::string::npos; }))
    return fail(f, "the form did not fill", p);
  const auto sent = p.send("\x1bOP");
  auto at = p.until([&] {
    return p.row(19).find(kNewCall) == std::string::npos && p.row(19).find("YU") == std::string::npos &&
           p.shows(kNewCall);
  });
  if (!at) return fail(f, "F1 did not log the contact", p);
  f.f1.push_back(ms(*at - sent));
  return true;
}

Figures measureSize(const ScratchDir& dir, const char* binary, int32_t contacts) {
  Figures f;
  const std::string path = dir.path().string();
  if (int e = writeSampleLog("ss.dat", contacts); e != 0) {
    std::printf("FAILED: writing ss.dat: %s\n", std::strerror(e));
    f.failed = true;
    return f;
  }
  f.fileMb = contacts * double{kRecordSize} / 1e6;
  const bool empty = contacts == 0;
  for (int i = 0; i < kRuns; ++i) f.cat.push_back(catOnce());
  for (int i = 0; i < kRuns && !f.failed; ++i) {
    PtyProgram p(path, binary);
    if (!startUp(p, empty, f)) break;
    if (i + 1 < kRuns || empty) continue;
    f.residentMb = residentMb(p.pid());
    if (toCallField(p, f) && echoes(p, path, f) && enters(p, f) && lists(p, f)) paste(p, f);
  }
  if (empty) return f;
  // F1 makes the log one longer: each run starts again from contacts - 1.
  for (int i = 0; i < kRuns && !f.failed; ++i) {
    if (::truncate("ss.dat", int64_t{contacts - 1} * kRecordSize) != 0) break;
    PtyProgram p(path, binary);
    if (startUp(p, false, f) && toCallField(p, f)) logNewMultiplier(p, f);
  }
  f.startup.resize(std::min<size_t>(f.startup.size(), kRuns));  // the F1 runs' own left out
  return f;
}

struct Goal {
  std::string what;
  double value, limit;
};

int report(const std::map<int32_t, Figures>& sizes) {
  std::printf("\n%9s %8s %9s %8s %8s %8s %8s %8s %8s %7s %8s\n", "contacts", "cat ms",
              "start ms", "pty ms", "echo ms", "Enter ms", "F1 ms", "F5 ms", "paste ms", "RSS MB",
              "file MB");
  for (const auto& [n, f] : sizes) {
    std::printf("%9d %8.2f %9.2f %8.3f %8.3f %8.3f %8.3f %8.3f %8.1f %7.1f %8.2f\n", n,
                median(f.cat), median(f.startup), median(f.floor), median(f.echo), median(f.enter),
                median(f.f1), median(f.list), median(f.paste), f.residentMb, f.fileMb);
  }
  std::printf("(medians; pty: a raw echo's round trip, measured beside each key echo)\n");
  std::printf("(F1 logs contact n on a log of n - 1; paste: %zu characters and F7 in one write, "
              "to the section list)\n\n",
              kPasteChars);
  std::vector<Goal> goals;
  bool failed = false;
  const auto has = [&](int32_t n) { return sizes.count(n) != 0; };
  if (has(kFullLogContacts)) {
    const Figures& full = sizes.at(kFullLogContacts);
    goals.push_back({"start-up at 999998 / cat ss.dat", median(full.startup) / median(full.cat), 2});
    goals.push_back({"Enter on the call at 999998, ms", median(full.enter), 5});
    goals.push_back({"F1 with a new multiplier at 999997, ms", median(full.f1), 10});
    goals.push_back({"resident memory at 999998 / ss.dat", full.residentMb / full.fileMb, 1.15});
  }
  if (has(10000) && has(0)) {
    goals.push_back({"start-up at 10000 / empty log",
                     median(sizes.at(10000).startup) / median(sizes.at(0).startup), 2});
  }
  for (const auto& [n, f] : sizes) {
    failed = failed || f.failed;
    if (n == 0) continue;
    goals.push_back({"key echo at " + std::to_string(n) + " / pty round trip",
                     median(f.echo) / median(f.floor), 1.5});
    goals.push_back({"paste and F7 at " + std::to_string(n) + ", ms", median(f.paste), 500});
  }
  for (const Goal& g : goals) {
    const bool met = g.value >= 0 && g.value <= g.limit;
    std::printf("%-44s %8.3f  goal <= %-6g %s\n", g.what.c_str(), g.value, g.limit,
                met ? "met" : "GOAL MISSED");
    failed = failed || !met;
  }
  return failed ? 1 : 0;
}

}  // namespace
}  // namespace sslog::bench

int main(int argc, char** argv) {
  using namespace sslog::bench;
  std::vector<int32_t> counts = {0};
  std::string binary = SSLOG_BINARY;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--binary=", 0) == 0) {
      binary = arg.substr(9);
    } else {
      counts.push_back(static_cast<int32_t>(std::atol(argv[i])));
    }
  }
  if (counts.size() == 1) counts.insert(counts.end(), {1000, 10000, 100000, kFullLogContacts});
  ScratchDir dir;
  if (!dir.ok()) {
    std::fprintf(stderr, "pty_bench: no scratch directory\n");
    return 1;
  }
  std::map<int32_t, Figures> sizes;
  for (int32_t n : counts) {
    std::printf("measuring %d contacts...\n", n);
    std::fflush(stdout);
    sizes[n] = measureSize(dir, binary.c_str(), n);
  }
  return report(sizes);
}
