#include "airtime/utc_dialogue.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "airtime/case_name.h"
#include "airtime/clock_file.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "toolkit/system_probe.h"

namespace sslog {
namespace {

using test::CaseName;

constexpr uint16_t kEnter = 0x1C0D;
constexpr uint16_t kEsc = 0x011B;
constexpr uint16_t kDown = 0x5000;

// The host's clock when the program starts: far from the contest the operator types.
const DateTime kHostTime{2026, 11, 7, 21, 0, 0, 0, 6};

// What is true: the host's clock is left alone, and the logger's own is kept for the next
// runs of the contest.
const char kReminder1[] =
    "  The computer's clock was not changed: the logger keeps its own UTC clock,";
const char kReminder2[] = "  remembered beside the log in ss.clock.  Good Luck in the Contest ! ";

std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// `text` at 1-based `column` of an otherwise blank row of 80 cells; text is ASCII or
// box glyphs that each fill one cell, counted by `cells`.
std::string rowWith(int column, const std::string& text, int cells) {
  return std::string(static_cast<size_t>(column - 1), ' ') + text +
         std::string(static_cast<size_t>(80 - (column - 1) - cells), ' ');
}
std::string rowWith(int column, const std::string& text) {
  return rowWith(column, text, static_cast<int>(text.size()));
}

class UtcDialogueTest : public ::testing::Test {
 protected:
  UtcDialogueTest() {
    headlessMachine(m, b);
    ToolkitAttach(tk, m);
    SystemProbe(tk, p);
    b.setSystemTime(kHostTime);
  }

  // The logging screen underneath: every cell different from its neighbours.
  void fillScreen() {
    for (size_t i = 0; i < m.video.mem.size() / 2; ++i) {
      m.video.mem[2 * i] = static_cast<uint8_t>('!' + i % 90);
      m.video.mem[2 * i + 1] = static_cast<uint8_t>(i % 251);
    }
  }

  void run() {
    const ProgramExit e = runHeadless(m, [&](Machine&) { setUtcClock(tk, p); });
    EXPECT_FALSE(e.scriptEnded) << "the dialogue was still waiting for a key:\n"
                                << screenRowsText(m);
  }

  // Where the field editor waits: the field's row, and its first position.
  void expectCursorAt(int row, int column) {
    b.call([row, column](Machine& mm) {
      EXPECT_EQ(mm.video.cursorRow + 1, row);
      EXPECT_EQ(mm.video.cursorCol + 1, column);
      EXPECT_TRUE(videoCursorVisible(mm.video));
    });
  }

  // Checked at once when the step is played: the program clock reads this (seconds 0).
  void expectClock(int year, int month, int day, int hour, int minute) {
    b.call([=, this](Machine& mm) {
      const DateTime t = machineNow(mm);
      EXPECT_EQ(t.year, year);
      EXPECT_EQ(t.month, month);
      EXPECT_EQ(t.day, day);
      EXPECT_EQ(t.hour, hour);
      EXPECT_EQ(t.minute, minute);
      EXPECT_EQ(t.second, 0);
      ++clockChecks;
    });
  }

  // The program clock still as the host's: nothing was set.
  void expectClockUntouched() {
    b.call([this](Machine& mm) {
      EXPECT_EQ(mm.clock.offsetMs, 0);
      ++clockChecks;
    });
  }

  void type(const std::string& chars, uint16_t end) {
    b.text(chars);
    b.key(end);
  }

  HeadlessBackend b;
  Machine m;
  Toolkit tk;
  ToolkitParams p;
  int clockChecks = 0;
};

struct EntryCase {
  const char* name;
  const char* date;
  uint16_t dateEnd;  // the key that leaves the date field
  const char* time;
  int year, month, day, hour, minute;
};

class UtcDialogueTable : public UtcDialogueTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(UtcDialogueTable, EscFromTheTimeFieldSetsTheProgramClock) {
  const EntryCase& c = GetParam();
  type(c.date, c.dateEnd);
  type(c.time, kEsc);
  expectClock(c.year, c.month, c.day, c.hour, c.minute);
  run();
  EXPECT_EQ(clockChecks, 1);
  EXPECT_EQ(p.AsciiCode, 0);
}

INSTANTIATE_TEST_SUITE_P(
    UtcDialogue, UtcDialogueTable,
    ::testing::Values(EntryCase{"Dashes", "11-05-94", kEnter, "2105", 1994, 11, 5, 21, 5},
                      EntryCase{"SeparatorsNotRead", "11/05/94", kEnter, "2105", 1994, 11, 5, 21,
                                5},
                      // ESC in the date field only goes on to the time.
                      EntryCase{"EscInTheDateGoesOn", "11-05-94", kEsc, "2105", 1994, 11, 5, 21, 5},
                      EntryCase{"DownGoesOn", "12-31-79", kDown, "2359", 2079, 12, 31, 23, 59},
                      EntryCase{"Year80Is1980", "01-01-80", kEnter, "0000", 1980, 1, 1, 0, 0}),
    CaseName{});

TEST_F(UtcDialogueTest, DrawsTheTextsTheBoxAndTheLabelsOnACleanScreen) {
  fillScreen();
  b.call([](Machine& mm) {
    std::vector<std::string> want(25, std::string(80, ' '));
    want[6] = rowWith(10, "     Please enter the current UTC Date and UTC time");
    want[7] = rowWith(10, "              Press ESC when finished...");
    want[9] = rowWith(20, "╔" + repeat("═", 39) + "╗", 41);
    want[10] = rowWith(20, "║ UTC DATE (mm-dd-yy) :" + std::string(17, ' ') + "║", 41);
    want[11] = rowWith(20, "║ UTC TIME (hhmm)     : " + std::string(16, ' ') + "║", 41);
    want[12] = rowWith(20, "╚" + repeat("═", 39) + "╝", 41);
    for (int row = 1; row <= 25; ++row) {
      EXPECT_EQ(screenText(mm, row, 1, 80), want[static_cast<size_t>(row - 1)]) << "row " << row;
    }
    const std::string grey = repeat("07", 80);
    EXPECT_EQ(screenAttrHex(mm, 1, 1, 80), grey);
    EXPECT_EQ(screenAttrHex(mm, 25, 1, 80), grey);
    EXPECT_EQ(screenAttrHex(mm, 7, 10, 51), repeat("0F", 51));
    EXPECT_EQ(screenAttrHex(mm, 8, 10, 40), repeat("0F", 40));
    for (int row = 10; row <= 13; ++row) {
      EXPECT_EQ(screenAttrHex(mm, row, 1, 80),
                repeat("07", 19) + repeat("3F", 41) + repeat("07", 20))
          << "row " << row;
    }
  });
  expectCursorAt(11, 45);
  type("11-05-94", kEnter);
  expectCursorAt(12, 45);
  type("2105", kEsc);
  run();
}

TEST_F(UtcDialogueTest, ADateShortOfEightCharactersKeepsTheCursorInTheDate) {
  type("11-05-9", kEnter);
  expectCursorAt(11, 45);
  b.call([](Machine& mm) {
    EXPECT_EQ(screenText(mm, 11, 45, 8), "11-05-9 ");
    EXPECT_EQ(screenText(mm, 12, 45, 4), "    ");
  });
  type("11-05-94", kEsc);  // typed over from the first position
  type("2105", kEsc);
  expectClock(1994, 11, 5, 21, 5);
  run();
  EXPECT_EQ(clockChecks, 1);
}

TEST_F(UtcDialogueTest, ATimeShortOfFourCharactersKeepsTheCursorInTheTime) {
  type("11-05-94", kEnter);
  type("210", kEsc);
  expectCursorAt(12, 45);
  expectClockUntouched();
  type("2105", kEsc);
  expectClock(1994, 11, 5, 21, 5);
  run();
  EXPECT_EQ(clockChecks, 2);
}

TEST_F(UtcDialogueTest, EnterOnTheTimeGoesBackToTheDateWithBothKept) {
  type("11-05-94", kEnter);
  type("2105", kEnter);
  expectCursorAt(11, 45);
  b.call([](Machine& mm) {
    EXPECT_EQ(screenText(mm, 11, 45, 8), "11-05-94");
    EXPECT_EQ(screenText(mm, 12, 45, 4), "2105");
  });
  expectClockUntouched();
  type("12", kEnter);  // the month corrected, the rest of the date kept
  expectCursorAt(12, 45);
  b.key(kEsc);  // the time as it was
  expectClock(1994, 12, 5, 21, 5);
  run();
  EXPECT_EQ(clockChecks, 2);
}

TEST_F(UtcDialogueTest, ANoRealDateOrTimeKeepsTheDialogueOpenSayingWhy) {
  const std::string dateWhy = "The date 13-05-94 is not a real date: type it as mm-dd-yy";
  const std::string timeWhy = "The time 2505 is not a real time: type it as hhmm, 0000 to 2359";
  type("13-05-94", kEnter);
  type("2505", kEsc);
  expectCursorAt(11, 45);
  expectClockUntouched();
  b.call([&](Machine& mm) {
    EXPECT_EQ(screenText(mm, 15, 1, 80), rowWith(4, dateWhy));
    EXPECT_EQ(screenText(mm, 16, 1, 80), rowWith(4, timeWhy));
    EXPECT_EQ(screenAttrHex(mm, 15, 4, static_cast<int>(dateWhy.size())),
              repeat("0F", static_cast<int>(dateWhy.size())));
    EXPECT_EQ(screenAttrHex(mm, 16, 4, static_cast<int>(timeWhy.size())),
              repeat("0F", static_cast<int>(timeWhy.size())));
  });
  // The date put right, the time still not: the date is not set on its own either.
  type("11", kEnter);
  b.key(kEsc);
  expectCursorAt(11, 45);
  expectClockUntouched();
  b.call([&](Machine& mm) {
    EXPECT_EQ(screenText(mm, 15, 1, 80), std::string(80, ' '));
    EXPECT_EQ(screenText(mm, 16, 1, 80), rowWith(4, timeWhy));
  });
  b.key(kEnter);
  type("2105", kEsc);
  expectClock(1994, 11, 5, 21, 5);
  b.call([](Machine& mm) {
    EXPECT_EQ(screenText(mm, 15, 1, 80), std::string(80, ' '));
    EXPECT_EQ(screenText(mm, 16, 1, 80), std::string(80, ' '));
  });
  run();
  EXPECT_EQ(clockChecks, 3);
}

TEST_F(UtcDialogueTest, LettersInTheDateAreRefused) {
  type("ab-05-94", kEnter);
  type("2105", kEsc);
  expectClockUntouched();
  b.call([](Machine& mm) {
    EXPECT_EQ(screenText(mm, 15, 4, 57),
              "The date ab-05-94 is not a real date: type it as mm-dd-yy");
  });
  type("11", kEnter);
  b.key(kEsc);
  expectClock(1994, 11, 5, 21, 5);
  run();
  EXPECT_EQ(clockChecks, 2);
}

TEST_F(UtcDialogueTest, TheScreenTheCursorAndTheClockComeBackAfterwards) {
  fillScreen();
  const std::vector<uint8_t> before = m.video.mem;
  videoSetCursor(m.video, 18, 45);
  videoSetCursorShape(m.video, 6, 7);
  tk.background.clockOn = true;
  p.Row = 19;
  p.Column = 46;
  p.AsciiCode = kEnter & 0xFF;
  type("11-05-94", kEnter);
  b.call([this](Machine&) { EXPECT_FALSE(tk.background.clockOn); });
  type("2105", kEsc);
  run();
  EXPECT_EQ(m.video.mem, before);
  EXPECT_EQ(m.video.cursorRow, 18);
  EXPECT_EQ(m.video.cursorCol, 45);
  EXPECT_EQ(m.video.cursorStart, 6);
  EXPECT_EQ(m.video.cursorEnd, 7);
  EXPECT_TRUE(tk.background.clockOn);
  EXPECT_EQ(p.Row, 19);
  EXPECT_EQ(p.Column, 46);
  EXPECT_EQ(p.AsciiCode, 0);
}

TEST_F(UtcDialogueTest, TheReminderStaysFiveSeconds) {
  int64_t shownAt = -1;
  type("11-05-94", kEnter);
  type("2105", kEsc);
  b.call([&](Machine& mm) {
    shownAt = b.elapsedMs();
    EXPECT_EQ(screenText(mm, 17, 1, 80), rowWith(2, kReminder1));
    EXPECT_EQ(screenText(mm, 18, 1, 80), rowWith(2, kReminder2));
    EXPECT_EQ(screenAttrHex(mm, 17, 2, 75), repeat("0F", 75));
    EXPECT_EQ(screenAttrHex(mm, 18, 2, 69), repeat("0F", 69));
  });
  run();
  ASSERT_GE(shownAt, 0);
  EXPECT_GE(b.elapsedMs() - shownAt, 5000);
  EXPECT_LT(b.elapsedMs() - shownAt, 5100);
}

TEST_F(UtcDialogueTest, AKeyCutsTheReminderShortAndIsTakenAway) {
  int64_t shownAt = -1;
  type("11-05-94", kEnter);
  type("2105", kEsc);
  b.call([&](Machine&) { shownAt = b.elapsedMs(); });
  b.advance(1000);
  b.text("x");
  run();
  ASSERT_GE(shownAt, 0);
  EXPECT_GE(b.elapsedMs() - shownAt, 1000);
  EXPECT_LT(b.elapsedMs() - shownAt, 1100);
  // Not left for the band field that the logging screen asks for next.
  EXPECT_EQ(m.keyboard.count, 0);
  EXPECT_EQ(p.AsciiCode, 0);
}

// The clock set is kept in ss.clock as the offset from the computer's clock, for every
// later start of the contest.
TEST_F(UtcDialogueTest, TheClockSetIsKeptInTheClockFile) {
  type("11-05-94", kEnter);
  type("2105", kEsc);
  int64_t shownOffset = 0;
  b.call([&](Machine& mm) { shownOffset = mm.clock.offsetMs; });
  run();
  const StoredClock stored = readClockFile(nullptr, civilToMs(kHostTime));
  ASSERT_EQ(stored.state, StoredClock::State::Read) << stored.why;
  EXPECT_EQ(stored.offsetMs, shownOffset);
  EXPECT_EQ(stored.offsetMs, m.clock.offsetMs);
  EXPECT_EQ(msToCivil(civilToMs(kHostTime) + stored.offsetMs).year, 1994);
}

// A clock file that cannot be written: the clock holds for this run, and the reminder
// says so instead of claiming it is kept.
TEST_F(UtcDialogueTest, AClockFileThatCannotBeWrittenIsSaidAndTheClockHoldsForThisRun) {
  b.fileFaults.fail(FileCall::Open, 1, EROFS, "ss.clock", 0, 10);
  type("11-05-94", kEnter);
  type("2105", kEsc);
  b.call([&](Machine& mm) {
    EXPECT_EQ(screenText(mm, 17, 1, 80), rowWith(2, kReminder1));
    EXPECT_EQ(screenText(mm, 18, 1, 80),
              rowWith(2,
                      "  for this run only: ss.clock could not be written (Read-only file "
                      "system)."));
    EXPECT_EQ(screenText(mm, 19, 1, 80), rowWith(2, "  Good Luck in the Contest ! "));
  });
  expectClock(1994, 11, 5, 21, 5);
  run();
  EXPECT_EQ(clockChecks, 1);
  EXPECT_EQ(readClockFile(nullptr, civilToMs(kHostTime)).state, StoredClock::State::Missing);
}

}  // namespace
}  // namespace sslog
