// The built logger on a real 80 x 25 pty, timed by its output as a terminal sees it, at
// 1k, 10k, 100k and 999,998 contacts. Every goal is a ratio to a reference measured in the
// same run, in turns with the logger (reference, logger, reference, logger ...): the median
// of the ratios of the pairs, printed with their spread. The references:
//   cat ss.dat > /dev/null          for the start-up, warm and with the caches dropped
//                                   before each command (as root; skipped otherwise)
//   a raw echo's round trip         the pty itself, for a typed key and Enter on the call
//   the paste through the echo      the same bytes there and back, for the paste and F7
//   one fsynced 49-byte append      to the same ss.dat, for F1
//   one fsynced 49-byte record      written in place in ss.dat, for ESC Y when only the last
//                                   contact's off time changed
//   the start-up of an empty log    to the same band question, for the start-up at 10,000
// Prints each goal with its ratio and exits with 1 after a `GOAL MISSED` line when one is
// missed.
//
//   build/bench/pty_bench                 every size
//   build/bench/pty_bench 1000 10000      only these sizes (goals of other sizes skipped)
//   build/bench/pty_bench --binary=PATH   another build of the logger, to compare
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "paired.h"
#include "pty_rig.h"
#include "sample_log.h"

extern char** environ;

namespace sslog::bench {
namespace {

constexpr int kEchoes = 40;  // keys typed and rubbed out per size, each a pair
constexpr int kEnters = 15;  // Enters on the call per size, each a pair
constexpr int kLists = 5;    // F5s per size (no goal)
constexpr size_t kPasteChars = 5000;
constexpr char kNewCall[] = "KZZZZZ";  // in no sample log: every dupe search is a miss
constexpr char kBandQuestion[] = "Enter Current Band";
constexpr char kEmptyDir[] = "empty";

// The goals. The ones the logger meets today sit at about 1.5 to 2 times today's ratio;
// the ones it does not meet yet are what the store's next changes are to reach.
constexpr double kStartupGoal = 1.5;  // x cat ss.dat, warm and cold
constexpr double kEchoGoal = 2.5;     // x the pty's round trip
constexpr double kEnterGoal = 1.2;    // x the pty's round trip
// The paste's ratio went from 4.6 to 12 x at 10,000 in five runs under a parallel build
// (5 x in most), at 999,998 from 8.9 to 10.6 x: one goal over all sizes, in 15 pairs.
constexpr double kPasteGoal = 16;  // x the same bytes through the echo
constexpr int kPastePairs = 15;
// How long the session waits on the call field before its first key.
constexpr int kReadTheScreenMs = 500;
constexpr double kF1Goal = 1.3;          // x one fsynced append
constexpr double kEndGoal = 2.0;         // x one fsynced record
constexpr double kStartup10kGoal = 2.0;  // x the empty log's start-up
// The records and the call index the program makes once it is up (about 8 MB at 999,998,
// 1.24 x in all): a goal near that, which a second copy of the log would miss.
constexpr double kResidentGoal = 1.35;  // x the size of ss.dat

double ms(PtyClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// What one size gave: the pairs of each goal and the figures without one.
struct Figures {
  Paired startup, cold, echo, enter, paste, f1, end, startup10k;
  std::vector<double> list;
  double residentMb = -1;
  double fileMb = 0;
  std::vector<std::string> failures;
};

// `cat ss.dat > /dev/null` as a process, start to end.
std::optional<double> catOnce() {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  char cat[] = "cat", file[] = "ss.dat";
  char* argv[] = {cat, file, nullptr};
  const auto start = PtyClock::now();
  pid_t pid = -1;
  const int r = posix_spawnp(&pid, "cat", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (r != 0) return std::nullopt;
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return ms(PtyClock::now() - start);
}

// Every clean page the system caches thrown away, ss.dat and both programs included; the
// dirty ones written first, or they would stay. false when not allowed (not root).
bool dropCaches() {
  ::sync();
  const int fd = ::open("/proc/sys/vm/drop_caches", O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, "3", 1) == 1;
  ::close(fd);
  return ok;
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

// A failure of the run, with the screen it left; the figure is then missing.
std::nullopt_t fail(Figures& f, const std::string& what, const PtyProgram& p) {
  if (f.failures.size() < 3) {
    std::printf("FAILED: %s; the screen:\n%s", what.c_str(), p.contents().c_str());
  }
  f.failures.push_back(what);
  return std::nullopt;
}

// Started and on the band question; the time from the start.
std::optional<double> startUp(PtyProgram& p, Figures& f) {
  auto at = p.until([&] { return p.shows(kBandQuestion); });
  if (!at) return fail(f, "no band question", p);
  return ms(*at - p.startedAt());
}

// An empty log to the same band question. The UTC dialogue of a new contest comes first;
// the time the operator takes to answer it is left out: the figure is the start to the
// dialogue and the key that ends it to the band question, the two stretches in which the
// program works on its own.
std::optional<double> startUpEmpty(const char* binary, Figures& f) {
  std::error_code ec;
  std::filesystem::remove_all(kEmptyDir, ec);
  std::filesystem::create_directory(kEmptyDir, ec);
  PtyProgram p(kEmptyDir, binary);
  auto asked = p.until([&] { return p.shows("UTC DATE"); });
  if (!asked) return fail(f, "no UTC dialogue", p);
  p.send("11-07-26\r2100");
  if (!p.until([&] { return p.row(12).find("2100") != std::string::npos; }))
    return fail(f, "the UTC time did not show", p);
  p.send("\x1b");
  if (!p.until([&] { return p.shows("Good Luck in the Contest"); }))
    return fail(f, "the UTC dialogue did not end", p);
  const auto sent = p.send(" ");
  auto at = p.until([&] { return p.shows(kBandQuestion); });
  if (!at) return fail(f, "no band question after the UTC dialogue", p);
  return ms(*asked - p.startedAt()) + ms(*at - sent);
}

// The band given: the cursor waits in the call field.
bool toCallField(PtyProgram& p, Figures& f) {
  p.send("20\r");
  if (!p.until(
          [&] { return p.cursorRow() == 19 && p.cursorCol() == 46 && p.cell(19, 2) == "2"; })) {
    fail(f, "the call field did not come", p);
    return false;
  }
  return true;
}

// Each key typed and rubbed out, each after the pty's own round trip.
void echoes(PtyProgram& p, PtyProgram& echo, Figures& f) {
  for (int i = 0; i < kEchoes; ++i) {
    for (const char* key : {"K", "\x7f"}) {
      const std::string shown = key[0] == 'K' ? "K" : " ";
      const std::optional<double> trip = roundTrip(echo);
      const auto sent = p.send(key);
      auto at = p.until([&] { return p.cell(19, 46) == shown; });
      if (!at) return (void)fail(f, "a typed key did not show, or did not go", p);
      f.echo.add(trip, ms(*at - sent));
    }
  }
}

// Enter on a call in no contact: the dupe search runs through the whole log, then the
// cursor moves on to the number; Shift+Tab brings it back untimed.
void enters(PtyProgram& p, PtyProgram& echo, Figures& f) {
  p.send(kNewCall);
  if (!p.until([&] { return p.row(19).find(kNewCall) != std::string::npos; }))
    return (void)fail(f, "the call did not show", p);
  for (int i = 0; i < kEnters; ++i) {
    const std::optional<double> trip = roundTrip(echo);
    const auto sent = p.send("\r");
    auto at = p.until([&] { return p.cursorRow() == 19 && p.cursorCol() == 34; });
    if (!at) return (void)fail(f, "Enter did not move on", p);
    f.enter.add(trip, ms(*at - sent));
    p.send("\x1b[Z");
    if (!p.until([&] { return p.cursorRow() == 19 && p.cursorCol() == 46; }))
      return (void)fail(f, "Shift+Tab did not go back", p);
  }
}

// F5 until whatever screen it opens has settled, then ESC and back to the main loop.
void lists(PtyProgram& p, Figures& f) {
  for (int i = 0; i < kLists; ++i) {
    const auto sent = p.send("\x1b[15~");
    auto at = p.settle(sent);
    if (!at) return (void)fail(f, "F5 showed nothing", p);
    f.list.push_back(ms(*at - sent));
    p.send("\x1b");
    if (!p.settle(PtyClock::now())) return (void)fail(f, "ESC did not leave the list", p);
    if (!p.until([&] { return p.cursorRow() == 19 && p.cursorCol() == 46; }))
      return (void)fail(f, "the call field did not come back", p);
  }
}

// One logger on the call field: the key echoes, the Enters and the lists, each beside the
// echo's round trip; its memory once it is up.
void session(const std::string& dir, const char* binary, PtyProgram& echo, Figures& f) {
  PtyProgram p(dir, binary);
  if (!startUp(p, f) || !toCallField(p, f)) return;
  // The operator reads the screen before the first call: what the logger does while no
  // key waits in the first moments of a run (it makes the call index) is done by then,
  // and its memory is counted.
  std::this_thread::sleep_for(std::chrono::milliseconds(kReadTheScreenMs));
  f.residentMb = residentMb(p.pid());
  echoes(p, echo, f);
  enters(p, echo, f);
  lists(p, f);
}

std::string pasteKeys() {
  std::string keys;
  for (size_t i = 0; i < kPasteChars; ++i) keys += static_cast<char>('A' + i % 26);
  return keys + "\x1b[18~";  // F7
}

// The paste's bytes through the raw echo, there and back.
std::optional<double> pasteThroughEcho(PtyProgram& echo) {
  const std::string keys = pasteKeys();
  echo.drain();
  const size_t before = echo.bytesRead();
  const auto start = PtyClock::now();
  echo.send(keys);
  auto at = echo.until([&] { return echo.bytesRead() >= before + keys.size(); });
  if (!at) return std::nullopt;
  return ms(*at - start);
}

// A paste into the call field of a fresh logger, F7 in the same write: the time to the
// section list.
std::optional<double> pasteIntoLogger(const std::string& dir, const char* binary, Figures& f) {
  PtyProgram p(dir, binary);
  if (!startUp(p, f) || !toCallField(p, f)) return std::nullopt;
  const auto start = PtyClock::now();
  p.send(pasteKeys());
  auto at = p.until([&] { return p.shows("Alberta"); });
  if (!at) return fail(f, "F7 after the paste never showed the section list", p);
  return ms(*at - start);
}

// The 49-byte record `record` written at `offset` of ss.dat (or appended, with -1), synced.
std::optional<double> syncedRecordWrite(const ContactRecord& record, int64_t offset) {
  const int flags = O_WRONLY | O_CLOEXEC | (offset < 0 ? O_APPEND : 0);
  const auto start = PtyClock::now();
  const int fd = ::open(kContestFile, flags);
  if (fd < 0) return std::nullopt;
  const ssize_t wrote = offset < 0 ? ::write(fd, &record, sizeof record)
                                   : ::pwrite(fd, &record, sizeof record, offset);
  const bool ok = wrote == static_cast<ssize_t>(sizeof record) && ::fsync(fd) == 0;
  ::close(fd);
  const auto end = PtyClock::now();
  return ok ? std::optional<double>(ms(end - start)) : std::nullopt;
}

bool truncateTo(int32_t contacts) {
  return ::truncate(kContestFile, int64_t{contacts} * kRecordSize) == 0;
}

// One contact in a section the log has not had, logged with F1 as contact `n` on a log of
// n - 1.
std::optional<double> logNewMultiplier(const std::string& dir, const char* binary, int32_t n,
                                       Figures& f) {
  if (!truncateTo(n - 1)) return std::nullopt;
  PtyProgram p(dir, binary);
  if (!startUp(p, f) || !toCallField(p, f)) return std::nullopt;
  p.send(std::string(kNewCall) + "\r12\rA\r72\rYU");
  if (!p.until([&] { return p.row(19).find("YU") != std::string::npos; }))
    return fail(f, "the form did not fill", p);
  const auto sent = p.send("\x1bOP");
  auto at = p.until([&] {
    return p.row(19).find(kNewCall) == std::string::npos &&
           p.row(19).find("YU") == std::string::npos && p.shows(kNewCall);
  });
  if (!at) return fail(f, "F1 did not log the contact", p);
  return ms(*at - sent);
}

// F1's reference: contact n appended to the log of n - 1, synced, as F1 must at least do;
// the log cut back to n - 1 afterwards, untimed.
std::optional<double> appendRecord(int32_t n) {
  if (!truncateTo(n - 1)) return std::nullopt;
  const std::optional<double> took = syncedRecordWrite(sampleContact(n, n), -1);
  if (!truncateTo(n - 1)) return std::nullopt;
  return took;
}

// Whether contact n in ss.dat has an off time.
bool hasOffTime(int32_t n) {
  ContactRecord r{};
  const int fd = ::open(kContestFile, O_RDONLY | O_CLOEXEC);
  const bool read = fd >= 0 && ::pread(fd, &r, sizeof r, int64_t{n - 1} * kRecordSize) == sizeof r;
  if (fd >= 0) ::close(fd);
  return read && std::string_view(r.offTime, sizeof r.offTime) != "    ";
}

// ESC and Y at the band question: the orderly end, which gives the last contact its off
// time and puts the log on disk; the time from Y to the program's end. The last record is
// put back first, untimed, so that each end finds it without an off time.
std::optional<double> endInOrder(const std::string& dir, const char* binary, int32_t n,
                                 Figures& f) {
  const ContactRecord last = sampleContact(n, n);
  const int64_t offset = int64_t{n - 1} * kRecordSize;
  const int fd = ::open(kContestFile, O_WRONLY | O_CLOEXEC);
  const bool restored = fd >= 0 && ::pwrite(fd, &last, sizeof last, offset) == sizeof last;
  if (fd >= 0) ::close(fd);
  if (!restored) return std::nullopt;
  PtyProgram p(dir, binary);
  if (!startUp(p, f)) return std::nullopt;
  p.send("\x1b");
  if (!p.until([&] { return p.shows("Take a break"); }))
    return fail(f, "ESC did not ask to take a break", p);
  const auto sent = p.send("y");
  auto at = p.exited();
  if (!at) return fail(f, "Y did not end the program", p);
  std::error_code ec;
  if (std::filesystem::file_size(kContestFile, ec) != static_cast<uintmax_t>(offset + kRecordSize))
    return fail(f, "the end left ss.dat of another size", p);
  if (!hasOffTime(n)) return fail(f, "the end gave the last contact no off time", p);
  return ms(*at - sent);
}

// The end's reference: the last record with an off time, written in place and synced.
std::optional<double> writeLastRecord(int32_t n) {
  ContactRecord last = sampleContact(n, n);
  setField(last.offTime, "2359");
  return syncedRecordWrite(last, int64_t{n - 1} * kRecordSize);
}

// The start-up with the caches dropped before each command; nothing when not allowed.
void coldStartups(const std::string& dir, const char* binary, Figures& f) {
  if (!dropCaches()) {
    std::printf("(the cold start-up is skipped: the caches cannot be dropped, not root)\n");
    return;
  }
  f.cold = runPairs(
      kMinPairs, [] { return dropCaches() ? catOnce() : std::nullopt; },
      [&]() -> std::optional<double> {
        if (!dropCaches()) return std::nullopt;
        PtyProgram p(dir, binary);
        return startUp(p, f);
      });
}

Figures measureSize(const ScratchDir& dir, const char* binary, int32_t contacts) {
  Figures f;
  const std::string path = dir.path().string();
  if (int e = writeSampleLog(kContestFile, contacts); e != 0) {
    f.failures.push_back(std::string("writing ss.dat: ") + std::strerror(e));
    return f;
  }
  f.fileMb = contacts * double{kRecordSize} / 1e6;
  f.startup = runPairs(kMinPairs, catOnce, [&]() -> std::optional<double> {
    PtyProgram p(path, binary);
    return startUp(p, f);
  });
  PtyProgram echo(path, nullptr);
  // The first trip waits for the echo to start; it is not a figure.
  if (!roundTrip(echo)) f.failures.push_back("the raw echo did not answer");
  session(path, binary, echo, f);
  f.paste = runPairs(
      kPastePairs, [&] { return pasteThroughEcho(echo); },
      [&] { return pasteIntoLogger(path, binary, f); });
  if (contacts == 10000) {
    f.startup10k = runPairs(
        kMinPairs, [&] { return startUpEmpty(binary, f); },
        [&]() -> std::optional<double> {
          PtyProgram p(path, binary);
          return startUp(p, f);
        });
  }
  if (contacts == kFullLogContacts) {
    coldStartups(path, binary, f);
    f.end = runPairs(
        kMinPairs, [&] { return writeLastRecord(contacts); },
        [&] { return endInOrder(path, binary, contacts, f); });
  }
  // F1 makes the log one longer and its reference cuts it back: both last.
  f.f1 = runPairs(
      kMinPairs, [&] { return appendRecord(contacts); },
      [&] { return logNewMultiplier(path, binary, contacts, f); });
  return f;
}

void printTable(const std::map<int32_t, Figures>& sizes) {
  std::printf("\n%9s %8s %9s %8s %8s %8s %8s %8s %8s %7s %8s\n", "contacts", "cat ms", "start ms",
              "pty ms", "echo ms", "Enter ms", "F1 ms", "F5 ms", "paste ms", "RSS MB", "file MB");
  for (const auto& [n, f] : sizes) {
    std::printf("%9d %8.2f %9.2f %8.3f %8.3f %8.3f %8.3f %8.3f %8.2f %7.1f %8.2f\n", n,
                median(f.startup.ref), median(f.startup.subject), median(f.echo.ref),
                median(f.echo.subject), median(f.enter.subject), median(f.f1.subject),
                median(f.list), median(f.paste.subject), f.residentMb, f.fileMb);
  }
  std::printf("(medians; pty: a raw echo's round trip, in turns with each key and Enter)\n");
  std::printf(
      "(F1 logs contact n on a log of n - 1; paste: %zu characters and F7 in one write, "
      "to the section list)\n\n",
      kPasteChars);
}

void judgeSize(Goals& goals, int32_t n, const Figures& f) {
  const std::string at = " at " + std::to_string(n);
  for (const std::string& why : f.failures) goals.missing("the run" + at, why);
  goals.judge("key echo" + at + " / pty round trip", f.echo, kEchoGoal);
  goals.judge("paste and F7" + at + " / the echo's", f.paste, kPasteGoal);
  if (n == 10000)
    goals.judge("start-up at 10000 / at 0, to the band", f.startup10k, kStartup10kGoal);
  if (n != kFullLogContacts) return;
  goals.judge("start-up" + at + " / cat ss.dat", f.startup, kStartupGoal);
  if (!f.cold.ratios.empty() || f.cold.missed > 0) {
    goals.judge("start-up, cold" + at + " / cat, cold", f.cold, kStartupGoal);
  }
  goals.judge("Enter on the call" + at + " / pty round trip", f.enter, kEnterGoal);
  goals.judge("F1, new multiplier, at " + std::to_string(n - 1) + " / append", f.f1, kF1Goal);
  goals.judge("ESC Y" + at + ", off time only / one record", f.end, kEndGoal);
  const double resident = f.residentMb / f.fileMb;
  const bool met = f.residentMb > 0 && resident <= kResidentGoal;
  std::printf("  %-46s %9.1f MB / %9.1f MB = %6.2f x  goal <= %.2f x  %s\n",
              ("resident memory" + at + " / ss.dat").c_str(), f.residentMb, f.fileMb, resident,
              kResidentGoal, met ? "met" : "GOAL MISSED");
  if (!met) goals.missing("resident memory" + at, "over its goal");
}

// This program and every child it starts on the processor it runs on now. A round trip
// through the pty is a wake-up of another process; spread over the machine's processors,
// it came in two to three times as long in one run as in the next, for the echo and the
// logger alike but not in step, and the ratio of the two with it. On one processor both
// wake the same way.
void pinToOneCpu() {
  const int cpu = ::sched_getcpu();
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu < 0 ? 0 : cpu, &set);
  if (::sched_setaffinity(0, sizeof set, &set) != 0) {
    std::printf("(not kept to one processor: %s)\n", std::strerror(errno));
  }
}

}  // namespace
}  // namespace sslog::bench

int main(int argc, char** argv) {
  using namespace sslog::bench;
  std::vector<int32_t> counts;
  std::string binary = SSLOG_BINARY;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--binary=", 0) == 0) {
      binary = arg.substr(9);
    } else {
      counts.push_back(static_cast<int32_t>(std::atol(argv[i])));
    }
  }
  if (counts.empty()) counts = {1000, 10000, 100000, kFullLogContacts};
  pinToOneCpu();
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
  printTable(sizes);
  std::printf("Goals: subject / reference, the median of the pairs' ratios (lowest-highest):\n");
  Goals goals;
  for (const auto& [n, f] : sizes) judgeSize(goals, n, f);
  return goals.status();
}
