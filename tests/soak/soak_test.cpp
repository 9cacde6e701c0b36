// kill -9 at random moments of real runs: the built binary in a pseudo-terminal, its
// screen read back through libvterm, killed during the start, while a contact is typed,
// right after F1, or during the end's rewrite; after each kill ss.dat must hold every
// contact the screen acknowledged (its count on the status line), and whole records only.
// A short run in every test run; SSLOG_SOAK_ROUNDS=N for a long one by hand
// (SSLOG_SOAK_SEED repeats one).
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

#include "temp_dir.h"

#ifdef SSLOG_HAVE_VTERM
#include <vterm.h>
#endif

namespace sslog {
namespace {

#ifdef SSLOG_HAVE_VTERM

constexpr size_t kRecord = 49;
constexpr int kDefaultRounds = 12;

class Run {
 public:
  Run() {
    vt_ = vterm_new(25, 80);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
    // The terminal's answers to the program's questions go back to it.
    vterm_output_set_callback(
        vt_,
        [](const char* s, size_t len, void* self) {
          static_cast<Run*>(self)->type(std::string(s, len));
        },
        this);
    struct winsize ws {};
    ws.ws_row = 25;
    ws.ws_col = 80;
    pid_ = ::forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      ::setenv("TERM", "xterm-256color", 1);
      ::execl(SSLOG_BINARY, SSLOG_BINARY, static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~Run() {
    kill9();
    if (master_ >= 0) ::close(master_);
    vterm_free(vt_);
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  void kill9() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  void type(const std::string& bytes) {
    for (size_t done = 0; done < bytes.size();) {
      const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }
  // Reads the program's output for about `ms`.
  void pump(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
      struct pollfd fd = {master_, POLLIN, 0};
      if (::poll(&fd, 1, 2) <= 0) continue;
      char buf[8192];
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n > 0) vterm_input_write(vt_, buf, static_cast<size_t>(n));
    } while (std::chrono::steady_clock::now() < end);
  }
  template <class Pred>
  bool until(Pred pred, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end) return false;
      pump(5);
    }
    return true;
  }
  std::string row(int r) {  // 1-based; ASCII only, the rest as '?'
    std::string out;
    for (int c = 0; c < 80; ++c) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen_, VTermPos{r - 1, c}, &cell);
      const uint32_t cp = cell.chars[0];
      out += cp == 0 ? ' ' : cp < 0x80 ? static_cast<char>(cp) : '?';
    }
    return out;
  }
  // The contact count on the status line, or -1 before it is shown.
  int qsoCount() {
    const std::string line = row(5);
    const size_t at = line.find("QSOs :");
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 6);
  }

 private:
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  int pid_ = -1;
};

std::string readLog() {
  std::string data;
  if (FILE* f = std::fopen("ss.dat", "rb")) {
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    std::fclose(f);
  }
  return data;
}

std::string field(const std::string& log, size_t record, size_t at, size_t width) {
  std::string s = log.substr(record * kRecord + at, width);
  return s.erase(s.find_last_not_of(' ') + 1);
}

bool digits(const std::string& s, size_t n) {
  return s.size() == n && s.find_first_not_of("0123456789") == std::string::npos;
}

// A record as the logger writes it: its own number, a call, an on time, a date.
bool wholeRecord(const std::string& log, size_t i) {
  const std::string date = log.substr(i * kRecord + 38, 8);
  return field(log, i, 25, 5) == " " + std::to_string(i + 1) && !field(log, i, 4, 10).empty() &&
         digits(field(log, i, 30, 4), 4) && digits(date.substr(0, 2), 2) && date[2] == '-' &&
         digits(date.substr(3, 2), 2) && date[5] == '-' && digits(date.substr(6, 2), 2);
}

struct Tally {
  int rounds = 0, acknowledged = 0, lost = 0, torn = 0;
};

// Where in a run the kill comes.
enum class Moment { Start, Typing, AfterF1, End, Count };

void oneRound(int round, std::mt19937& rng, std::map<int, std::string>& acked, Tally& t) {
  const auto moment = static_cast<Moment>(rng() % static_cast<unsigned>(Moment::Count));
  const int delayMs = static_cast<int>(rng() % 40);
  {
    Run run;
    if (moment == Moment::Start) {
      run.pump(static_cast<int>(rng() % 400));
    } else if (run.until(
                   [&] { return run.row(22).find("Enter Current Band") != std::string::npos; },
                   10000)) {
      run.type("20\r");
      const int contacts = 1 + static_cast<int>(rng() % 3);
      for (int i = 0; i < contacts; ++i) {
        const int before = run.qsoCount();
        const std::string call = "K" + std::to_string(round) + "X" + std::to_string(i);
        const bool last = i + 1 == contacts;
        if (last && moment == Moment::Typing) {
          run.type(call + "\r5\r");
          run.pump(delayMs);
          break;
        }
        run.type(call + "\r5\ra\r72\rct");
        run.pump(20);
        run.type("\x1bOP");  // F1
        if (last && moment == Moment::AfterF1) {
          run.pump(delayMs);
          break;
        }
        if (!run.until([&] { return run.qsoCount() > before; }, 5000)) break;
        acked[run.qsoCount()] = call;
        ++t.acknowledged;
      }
      if (moment == Moment::End) {
        run.type("\x1b");
        run.pump(120);  // a lone ESC is told apart from a sequence after a moment
        run.type("y");
        run.pump(delayMs);
      }
    }
  }  // killed here, wherever it was
  const std::string log = readLog();
  if (log.size() % kRecord != 0 || log.find('\0') != std::string::npos) ++t.torn;
  for (size_t i = 0; i < log.size() / kRecord; ++i) {
    if (!wholeRecord(log, i)) ++t.torn;
  }
  for (const auto& [number, call] : acked) {
    const size_t i = static_cast<size_t>(number - 1);
    if ((i + 1) * kRecord > log.size() || field(log, i, 4, 10) != call) ++t.lost;
  }
  ++t.rounds;
}

TEST(Soak, EveryAcknowledgedContactSurvivesKillNineAndEveryRecordIsWhole) {
  test::TempDir dir;
  const char* rounds = std::getenv("SSLOG_SOAK_ROUNDS");
  const char* seed = std::getenv("SSLOG_SOAK_SEED");
  const int count = rounds != nullptr ? std::atoi(rounds) : kDefaultRounds;
  const unsigned s =
      seed != nullptr ? static_cast<unsigned>(std::atol(seed)) : std::random_device{}();
  std::mt19937 rng(s);
  // One contact to start from, so that no run asks for the UTC clock.
  {
    FILE* f = std::fopen("ss.dat", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("20  SEED      1    A72CT  1   2100    11-07-26  1", f);
    std::fclose(f);
  }
  std::map<int, std::string> acked = {{1, "SEED"}};
  Tally t;
  for (int round = 1; round <= count; ++round) {
    oneRound(round, rng, acked, t);
    if (t.lost != 0 || t.torn != 0) break;
  }
  std::printf("soak: seed %u, %d rounds, %d contacts acknowledged, %d lost, %d torn\n", s, t.rounds,
              t.acknowledged, t.lost, t.torn);
  EXPECT_EQ(t.rounds, count);
  EXPECT_GT(t.acknowledged, 0);
  EXPECT_EQ(t.lost, 0);
  EXPECT_EQ(t.torn, 0);
}

#else

TEST(Soak, EveryAcknowledgedContactSurvivesKillNineAndEveryRecordIsWhole) {
  GTEST_SKIP() << "libvterm not found (Debian: libvterm-dev): the soak reads the screen with it";
}

#endif

}  // namespace
}  // namespace sslog
