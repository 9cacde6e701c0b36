// Resident memory of the logger after its start-up, with the store at its largest
// capacity (999999 elements), each against a reference of the same run:
//   an empty log                   goal: a peak at most 1.5 x the child's own before the
//                                  start-up (today some 1.1 x: the store of an empty log
//                                  must not take memory it does not use)
//   a full log, 999998 contacts    goal: a peak at most 1.3 x the size of ss.dat (today
//                                  some 1.1 x: the records themselves and little more)
// Each case starts up in a child process of its own, in a scratch directory of its own, so
// that one case's memory never counts in the other's. The full log is written by this
// parent process a little at a time before the child is made: the child inherits the
// parent's memory, and does nothing but start up.
// MB here is 1000000 bytes. The goal holds for the peak (VmHWM), which bounds VmRSS too.
// Memory is counted, not timed: one start-up a case is the figure.
// Exit status 1, after a "GOAL MISSED" line, when a goal is missed or a case fails.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>

#include "core/contest_data.h"
#include "core/main_loop.h"
#include "core/store_sizing.h"
#include "platform/headless/headless.h"
#include "sample_log.h"
#include "toolkit/toolkit.h"

namespace sslog::bench {
namespace {

struct Usage {
  int64_t rssKb = -1;  // VmRSS: resident now
  int64_t hwmKb = -1;  // VmHWM: the most that was ever resident
};

// A "Name:   1234 kB" line's number, or -1.
int64_t statusKb(const std::string& line, const char* name) {
  const size_t n = std::strlen(name);
  if (line.compare(0, n, name) != 0) return -1;
  try {
    return std::stoll(line.substr(n));
  } catch (const std::exception&) {
    return -1;
  }
}

Usage readUsage() {
  Usage u;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (const int64_t kb = statusKb(line, "VmRSS:"); kb >= 0) u.rssKb = kb;
    if (const int64_t kb = statusKb(line, "VmHWM:"); kb >= 0) u.hwmKb = kb;
  }
  return u;
}

double megabytes(int64_t kb) { return static_cast<double>(kb) * 1024.0 / 1e6; }

// What the child sends back through the pipe: plain bytes, one write.
struct ChildReport {
  int32_t ok = 0;
  int32_t qsoCount = -1;
  int32_t capacity = -1;
  Usage before, after;
  char why[160] = {};
};

void setWhy(ChildReport& r, const std::string& why) {
  std::snprintf(r.why, sizeof r.why, "%s", why.c_str());
}

// In the child: the logger's own start-up on a fresh headless machine, in the current
// directory; the figures are read while everything it built is still alive.
ChildReport startUpHere(int32_t contacts) {
  ChildReport r;
  r.before = readUsage();
  HeadlessBackend backend;
  Machine m;
  headlessMachine(m, backend);
  Toolkit tk;
  ToolkitAttach(tk, m);
  Logger lg;
  lg.tk = &tk;
  // A new contest asks for the UTC date and time first: answered as the host's own, and
  // the reminder cut short. No other script: a start-up that stopped to wait for a key
  // would end the run here.
  if (contacts == 0) {
    backend.text("11-07-26");
    backend.key(keyWord(28, 13));  // Enter
    backend.text("2100");
    backend.key(keyWord(1, 27));  // ESC
    backend.text(" ");
  }
  const ProgramExit end = runHeadless(m, [&](Machine& mm) {
    if (const StartUp s = startUp(lg); !s.started) platformExit(mm, s.exitCode);
  });
  r.after = readUsage();
  r.qsoCount = lg.contest.qsoCount;
  r.capacity = lg.contest.capacity;
  if (end.code != 0 || end.scriptEnded) {
    setWhy(r, end.scriptEnded ? "the start-up waited for a key" : "the start-up ended the program");
  } else if (r.capacity != kMaxCapacity) {
    setWhy(r, "the store has " + std::to_string(r.capacity) + " elements, not 999999");
  } else if (r.qsoCount != contacts) {
    setWhy(r, "qsoCount is " + std::to_string(r.qsoCount) + ", not " + std::to_string(contacts));
  } else if (r.after.rssKb < 0 || r.after.hwmKb < 0) {
    setWhy(r, "no VmRSS or VmHWM in /proc/self/status");
  } else {
    r.ok = 1;
  }
  return r;
}

// Forks and lets the child start up here; its report, or why there is none.
std::string reportFromChild(int32_t contacts, ChildReport& report) {
  int fds[2];
  if (::pipe(fds) != 0) return std::strerror(errno);
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t pid = ::fork();
  if (pid < 0) return std::strerror(errno);
  if (pid == 0) {
    ::close(fds[0]);
    const ChildReport r = startUpHere(contacts);
    const bool sent = ::write(fds[1], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
    ::_exit(sent ? 0 : 2);
  }
  ::close(fds[1]);
  const ssize_t got = ::read(fds[0], &report, sizeof report);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (got != static_cast<ssize_t>(sizeof report) || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    return "the child ended without its figures (wait status " + std::to_string(status) + ")";
  }
  return report.ok != 0 ? std::string() : std::string(report.why);
}

struct Case {
  const char* title;
  int32_t contacts;
  double goal;  // x the reference
};

// One case in its own scratch directory; false when its goal is missed or it fails.
bool runCase(const Case& c) {
  std::printf("%s, store of %d elements:\n", c.title, kMaxCapacity);
  ScratchDir dir;
  if (!dir.ok()) {
    std::printf("GOAL MISSED: no scratch directory: %s\n", std::strerror(errno));
    return false;
  }
  if (c.contacts > 0) {
    if (const int error = writeSampleLog(kContestFile, c.contacts); error != 0) {
      std::printf("GOAL MISSED: writing ss.dat: %s\n", std::strerror(error));
      return false;
    }
  }
  ChildReport r;
  if (const std::string why = reportFromChild(c.contacts, r); !why.empty()) {
    std::printf("GOAL MISSED: %s\n", why.c_str());
    return false;
  }
  std::printf("  before the start-up  VmRSS %6.1f MB  VmHWM %6.1f MB\n", megabytes(r.before.rssKb),
              megabytes(r.before.hwmKb));
  std::printf("  after the start-up   VmRSS %6.1f MB  VmHWM %6.1f MB  (%d contacts loaded)\n",
              megabytes(r.after.rssKb), megabytes(r.after.hwmKb), r.qsoCount);
  // The empty log against the child before its start-up, the full one against its file.
  const double referenceMb =
      c.contacts == 0 ? megabytes(r.before.hwmKb) : c.contacts * double{kRecordSize} / 1e6;
  const double ratio = megabytes(r.after.hwmKb) / referenceMb;
  const bool met = referenceMb > 0 && ratio <= c.goal;
  std::printf("  %s: peak %.1f MB / %.1f MB %s = %.2f x, goal <= %.2f x\n",
              met ? "goal met" : "GOAL MISSED", megabytes(r.after.hwmKb), referenceMb,
              c.contacts == 0 ? "before the start-up" : "of ss.dat", ratio, c.goal);
  return met;
}

}  // namespace
}  // namespace sslog::bench

int main() {
  using sslog::bench::Case;
  const Case cases[] = {
      {"Empty log", 0, 1.5},
      {"Full log, 999998 contacts in ss.dat", sslog::bench::kFullLogContacts, 1.3},
  };
  bool met = true;
  for (const Case& c : cases) met = sslog::bench::runCase(c) && met;
  return met ? 0 : 1;
}
