// The built binary in a pseudo-terminal whose output goes to libvterm: the screen it draws,
// and the keys of a kitty-protocol terminal (this test answers the protocol query the way
// such a terminal does, and then types in its forms): lock keys, held keys and the clock.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/contact_record.h"
#include "platform/cp437.h"
#include "platform/files.h"
#include "temp_dir.h"
#include "tmux_session.h"

#ifdef SSLOG_HAVE_VTERM
#include <vterm.h>

#include "pty_terminal.h"
#endif

namespace sslog {
namespace {

#ifdef SSLOG_HAVE_VTERM

using test::PtyTerminal;

TEST(BinaryInVterm, LoggerScreenInColoursAndAContactLogged) {
  test::TempDir dir;
  PtyTerminal term(dir.path(), nullptr, false);
  ASSERT_TRUE(term.started());
  // A new contest asks for the UTC date and time first: ESC leaves the time field.
  ASSERT_TRUE(term.waitFor("UTC DATE (mm-dd-yy)")) << term.contents();
  term.type("11-05-94\r2105");
  ASSERT_TRUE(term.waitFor("2105")) << term.contents();
  term.type("\x1b");
  ASSERT_TRUE(term.waitFor("The computer's clock was not changed")) << term.contents();
  ASSERT_TRUE(term.waitFor("Enter Current Band", 8000)) << term.contents();
  // The title light cyan on red (PC 11 on 4 is ANSI 14 on 1).
  EXPECT_EQ(term.colours(1, 1), std::make_pair(14, 1));
  term.type("20\r");  // the band, Enter
  term.type("w1aw");
  ASSERT_TRUE(term.waitFor("w1aw")) << term.contents();
  EXPECT_EQ(term.cellText(19, 2), "2");
  EXPECT_EQ(term.cellText(19, 46), "w");
  // The entry row light cyan on blue (PC 11 on 1: ANSI 14 on 4).
  EXPECT_EQ(term.colours(19, 46), std::make_pair(14, 4));
  term.type("\r12\ra\r72\rct\x1bOP");  // the other fields, F1
  ASSERT_TRUE(term.waitFor("2   ")) << term.contents();
  term.type("\x1b");
  ASSERT_TRUE(term.waitFor("Take a break")) << term.contents();
  term.type("y");
  EXPECT_EQ(term.waitExit(), 0);
  const std::string log = test::readFile(dir.path() + "/ss.dat");
  ASSERT_EQ(log.size(), 49u);
  EXPECT_EQ(log.substr(0, 25), "20  W1AW      12   A72CT ");
}

TEST(BinaryInVterm, KittyProtocolKeysArriveWithExactShiftSides) {
  test::TempDir dir;
  PtyTerminal term(dir.path(), "--keys", true);
  ASSERT_TRUE(term.started());
  ASSERT_TRUE(term.waitFor("input protocol: kitty")) << term.contents();
  struct Case {
    const char* bytes;
    const char* line;
  };
  const Case cases[] = {
      {"\x1b[P", "#1    scan  59  char   0  flags 00000000"},    // F1
      {"\x1b[21~", "#2    scan  68  char   0  flags 00000000"},  // F10
      {"\x1b[57441u\x1b[13;2u\x1b[57441;1:3u",                   // left Shift+Enter
       "#3    scan  28  char  13  flags 00000010  LShift"},
      {"\x1b[57447u\x1b[13;2u\x1b[57447;1:3u",  // right Shift+Enter
       "#4    scan  28  char  13  flags 00000001  RShift"},
      {"\x1b[57404;129u", "#5    scan  76  char  53  flags 00100000  Num"},  // keypad 5, Num Lock
      {"\x1b[57404u", "#6    scan  76  char   0  flags 00000000"},           // keypad 5 without
      {"\x1b[97;65u", "#7    scan  30  char  65  flags 01000000  Caps"},     // a, Caps Lock on
      {"\x1b[49;3u", "#8    scan 120  char   0  flags 00001000  Alt"},       // Alt+1
      {"\x1b[1;5D", "#9    scan 115  char   0  flags 00000100  Ctrl"},       // Ctrl+Left
  };
  for (const Case& c : cases) {
    term.type(c.bytes);
    EXPECT_TRUE(term.waitFor(c.line, 3000)) << c.line << "\n" << term.contents();
  }
  term.type("\x1b[27u\x1b[27u");  // ESC twice
  EXPECT_EQ(term.waitExit(), 0);
}

// Rows 6.. of the key check, one key line each, without the blanks that fill the row.
std::vector<std::string> keyLinesShown(PtyTerminal& term) {
  std::vector<std::string> lines;
  for (int r = 6; r <= 23; ++r) {
    std::string line = term.row(r);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// The lines of the record file that describe keys, trailing blanks dropped as above.
std::vector<std::string> keyLinesRecorded(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (line.rfind("#", 0) == 0) lines.push_back(line);
  }
  return lines;
}

// --keys=FILE: each line reaches the file as the key comes, while the check still runs,
// after the line that names the protocol the keys came under; and the file holds the very
// lines the screen shows.
TEST(BinaryInVterm, KeysFileGetsEachLineAsItComes) {
  test::TempDir dir;
  PtyTerminal term(dir.path(), "--keys=keys.txt", true);
  ASSERT_TRUE(term.started());
  ASSERT_TRUE(term.waitFor("input protocol: kitty")) << term.contents();
  const std::string file = dir.path() + "/keys.txt";
  const auto fileEndsWith = [&](const std::string& tail) {
    const std::string text = test::readFile(file);
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
  };
  EXPECT_TRUE(term.pumpUntil([&] { return fileEndsWith("input protocol: kitty\n"); }, 3000))
      << test::readFile(file);
  term.type("\x1b[97u");  // a
  EXPECT_TRUE(term.pumpUntil(
      [&] {
        return fileEndsWith("input protocol: kitty\n#1    scan  30  char  97  flags 00000000 \n");
      },
      3000))
      << test::readFile(file);
  term.type("\x1b[P\x1b[49;3u");  // F1, Alt+1
  ASSERT_TRUE(term.waitFor("#3    scan 120  char   0  flags 00001000  Alt")) << term.contents();
  const std::vector<std::string> shown = keyLinesShown(term);
  term.type("\x1b[27u\x1b[27u");  // ESC twice
  EXPECT_EQ(term.waitExit(), 0);
  std::vector<std::string> recorded = keyLinesRecorded(test::readFile(file));
  ASSERT_EQ(recorded.size(), 5u) << test::readFile(file);  // the three keys and ESC twice
  EXPECT_EQ(recorded.back(), "#5    scan   1  char  27  flags 00000000");
  recorded.resize(shown.size());
  EXPECT_EQ(recorded, shown);
}

// ---------------------------------------------------------------------------------------------
// The logging screen's background: the lock-key indicators, the clock and held keys.

// A key pressed and let go, as a kitty-protocol terminal reporting event types sends it.
std::string kittyTap(int code, int mods = 1) {
  const std::string key = "\x1b[" + std::to_string(code);
  const std::string m = std::to_string(mods);
  return key + ";" + m + "u" + key + ";" + m + ":3u";
}

// One contact in the log: the start goes straight to the logging screen, no UTC dialogue.
void writeOneContactLog(const std::string& dir) {
  std::ofstream(dir + "/ss.dat", std::ios::binary)
      << "20  W1AW      12   A72CT  1   2105    11-05-94  1";
}

// The logger on the logging screen, the band answered, the call field waiting.
void startLogging(PtyTerminal& term, bool kitty) {
  ASSERT_TRUE(term.started());
  ASSERT_TRUE(term.waitFor("Enter Current Band", 8000)) << term.contents();
  if (kitty) {
    ASSERT_TRUE(term.waitFor(" Time :", 3000)) << term.contents();
    term.type(kittyTap('2') + kittyTap('0') + kittyTap(13));
  } else {
    term.type("20\r");
  }
  ASSERT_TRUE(term.pumpUntil([&] { return term.cellText(19, 2) == "2"; }, 3000)) << term.contents();
}

// `count` cells of a row from a column (1-based), as UTF-8.
std::string cells(PtyTerminal& term, int row, int column, int count) {
  std::string text;
  for (int c = column; c < column + count; ++c) text += term.cellText(row, c);
  return text;
}

std::string callField(PtyTerminal& term) {
  std::string call = cells(term, 19, 46, 10);
  while (!call.empty() && call.back() == ' ') call.pop_back();
  return call;
}

// Waits for the clock's blinking separator (row 5, column 27) to change `times` times:
// about a second each.
bool clockUpdates(PtyTerminal& term, int times) {
  for (int i = 0; i < times; ++i) {
    const std::string before = term.cellText(5, 27);
    if (!term.pumpUntil([&] { return term.cellText(5, 27) != before; }, 3000)) return false;
  }
  return true;
}

TEST(BinaryInVterm, LockKeysDriveTheIndicatorsAndTheClockSendsOnlyItsCells) {
  test::TempDir dir;
  writeOneContactLog(dir.path());
  PtyTerminal term(dir.path(), nullptr, true);
  ASSERT_NO_FATAL_FAILURE(startLogging(term, true));
  const auto indicators = [&] { return cells(term, 15, 67, 11); };
  const auto shows = [&](const std::string& text) {
    return term.pumpUntil([&] { return indicators() == text; }, 3000);
  };
  EXPECT_TRUE(shows("           ")) << indicators();
  struct Step {
    const char* what;
    std::string bytes;
    const char* shown;
  };
  const Step steps[] = {
      {"Caps Lock on", kittyTap(57358, 65), "Cap        "},
      {"Num Lock on", kittyTap(57360, 193), "Cap Num    "},
      // kitty 0.26 sends the unlocking press and its release with the lock bit still set.
      {"Caps Lock off", kittyTap(57358, 193), "    Num    "},
      {"Ins held: its repeats flip nothing",
       "\x1b[2;129~\x1b[2;129:2~\x1b[2;129:2~\x1b[2;129:2~\x1b[2;129:3~", "    Num Ins"},
      {"Scroll Lock shows nothing", kittyTap(57359, 129), "    Num Ins"},
      {"Ins again", "\x1b[2;129~\x1b[2;129:3~", "    Num    "},
      {"Num Lock off", kittyTap(57360, 129), "           "},
  };
  for (const Step& step : steps) {
    term.type(step.bytes);
    EXPECT_TRUE(shows(step.shown)) << step.what << ": " << indicators();
  }
  term.type(kittyTap(57358, 65));
  ASSERT_TRUE(shows("Cap        ")) << indicators();
  EXPECT_EQ(term.colours(15, 67), std::make_pair(11, 1));  // yellow on red
  // Idle on the logging screen, the clock's updates are all the terminal gets: its changed
  // cells and the cursor's way back to the field, some tens of bytes, never a repaint.
  ASSERT_TRUE(clockUpdates(term, 1)) << term.contents();
  const size_t before = term.bytesReceived();
  ASSERT_TRUE(clockUpdates(term, 3)) << term.contents();
  EXPECT_LE(term.bytesReceived() - before, 3u * 40u);
  EXPECT_GT(term.bytesReceived() - before, 0u);
}

// A held key as a kitty-protocol terminal reports it: a press, its own repeats (here far
// faster than the logger's, 50 a second), a release. The logger repeats at its own rate and
// stops when the key is let go.
// A paste types its characters as keys pressed and let go at once: where the terminal
// reports releases and the logger repeats held keys itself, the last pasted key must not
// repeat, whether the paste fits the BIOS buffer or waits in the queue behind it.
TEST(BinaryInVterm, APastedKeyIsLetGoAndDoesNotRepeat) {
  struct Case {
    const char* name;
    std::string pasted;
    int column, width;  // the field the last key went into
    const char* shown;
  };
  const Case cases[] = {
      {"a short paste", "k1abc", 46, 10, "k1abc     "},
      {"a paste longer than the buffer", "k1abc\r12345\ra\r72\rct", 66, 3, "ct "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    writeOneContactLog(dir.path());
    PtyTerminal term(dir.path(), nullptr, true);
    ASSERT_NO_FATAL_FAILURE(startLogging(term, true));
    term.type("\x1b[200~" + c.pasted + "\x1b[201~");
    const auto field = [&] { return cells(term, 19, c.column, c.width); };
    ASSERT_TRUE(term.pumpUntil([&] { return field() == c.shown; }, 3000)) << term.contents();
    // Over two updates of the clock, more than a second: far past the repeat's start.
    ASSERT_TRUE(clockUpdates(term, 2)) << term.contents();
    EXPECT_EQ(field(), c.shown);
  }
}

TEST(BinaryInVterm, AHeldKeyRepeatsAtTheLoggersRateAndStopsOnRelease) {
  test::TempDir dir;
  writeOneContactLog(dir.path());
  PtyTerminal term(dir.path(), nullptr, true);
  ASSERT_NO_FATAL_FAILURE(startLogging(term, true));
  using Clock = std::chrono::steady_clock;
  const auto ms = [](Clock::duration d) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
  };
  term.type("\x1b[97u");
  const Clock::time_point pressed = Clock::now();
  Clock::time_point nextRepeat = pressed + std::chrono::milliseconds(100);
  Clock::time_point second{}, eighth{};
  while (callField(term).size() < 8 && Clock::now() < pressed + std::chrono::seconds(5)) {
    if (Clock::now() >= nextRepeat) {
      term.type("\x1b[97;1:2u");
      nextRepeat += std::chrono::milliseconds(20);
    }
    term.pumpUntil([&] { return false; }, 5);
    const size_t typed = callField(term).size();
    if (typed >= 2 && second == Clock::time_point{}) second = Clock::now();
    if (typed >= 8) eighth = Clock::now();
  }
  term.type("\x1b[97;1:3u");
  ASSERT_NE(eighth, Clock::time_point{}) << term.contents();
  // The first repeat on the sixth tick after the press: about a third of a second.
  EXPECT_GE(ms(second - pressed), 270);
  EXPECT_LE(ms(second - pressed), 1000);
  const double perSecond = 6000.0 / static_cast<double>(ms(eighth - second));
  EXPECT_GE(perSecond, 10.0);
  EXPECT_LE(perSecond, 24.0);
  // Let go: over two updates of the clock (more than a second) at most one more comes.
  ASSERT_TRUE(clockUpdates(term, 2)) << term.contents();
  EXPECT_LE(callField(term).size(), 9u) << callField(term);
  EXPECT_EQ(callField(term).find_first_not_of('a'), std::string::npos) << callField(term);
}

// A terminal that tells no releases: the logger adds no repeats of its own, and the
// terminal's repeats come through as they are.
TEST(BinaryInVterm, WithoutReleasesOnlyTheTerminalsOwnRepeatTypes) {
  test::TempDir dir;
  writeOneContactLog(dir.path());
  PtyTerminal term(dir.path(), nullptr, false);
  ASSERT_NO_FATAL_FAILURE(startLogging(term, false));
  term.type("a");
  ASSERT_TRUE(term.pumpUntil([&] { return callField(term) == "a"; }, 3000)) << term.contents();
  ASSERT_TRUE(clockUpdates(term, 2)) << term.contents();
  EXPECT_EQ(callField(term), "a");
  term.type("aaa");
  EXPECT_TRUE(term.pumpUntil([&] { return callField(term) == "aaaa"; }, 3000)) << callField(term);
}

// More keys than the backend queues (4,096) in one paste, then F7: the terminal holds what
// the queue cannot take until the program has worked through the rest, so none is lost
// and F7 still opens the section list.
TEST(BinaryInVterm, APasteLongerThanTheKeyQueueLosesNoKeyAndF7Arrives) {
  test::TempDir dir;
  ContactRecord r = blankRecord();
  setField(r.call, "K1ABC");
  const std::string record(reinterpret_cast<const char*>(&r), sizeof r);
  ASSERT_TRUE(fileReplace(dir.path() + "/ss.dat", record).ok());
  PtyTerminal term(dir.path(), nullptr, false);
  ASSERT_TRUE(term.started());
  ASSERT_TRUE(term.waitFor("Enter Current Band")) << term.contents();
  term.type("20\r");
  ASSERT_TRUE(term.waitFor("Logging QSO")) << term.contents();
  std::string paste;
  for (int i = 0; i < 5000; ++i) paste += static_cast<char>('A' + i % 26);
  term.type(paste + "\x1b[18~");  // F7
  ASSERT_TRUE(term.waitFor("Alberta", 10000)) << term.contents();
  term.type(" ");
  ASSERT_TRUE(term.waitFor("Logging QSO")) << term.contents();
}

#else

TEST(BinaryInVterm, NeedsLibvterm) {
  GTEST_SKIP() << "libvterm-dev is not installed: the binary cannot be run under libvterm";
}

#endif

}  // namespace
}  // namespace sslog
