// ss.clock: the offset written as text and read back, and everything else refused.
#include "airtime/clock_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/clock.h"
#include "platform/files.h"

namespace sslog {
namespace {

TEST(ClockFileText, EveryOffsetComesBackAsItWasWritten) {
  // The 1994 clock of a 2026 computer, a millisecond back, a second on, none, 120 years on, and
  // the longest number taken.
  for (const int64_t offset : {int64_t{-1010000000123}, int64_t{-1}, int64_t{0}, int64_t{1000},
                               int64_t{3786825600000}, int64_t{-999999999999999999}}) {
    int64_t back = 7;
    ASSERT_TRUE(readClockFileText(clockFileText(offset), back)) << clockFileText(offset);
    EXPECT_EQ(back, offset);
  }
  // The note on the second line says what the number is for.
  EXPECT_EQ(clockFileText(-5).substr(0, 4), "-5\n#");
}

TEST(ClockFileText, OnlyASignedNumberOnTheFirstLineIsAnOffset) {
  struct Case {
    const char* text;
    bool taken;
    int64_t offset;
  };
  const Case cases[] = {
      {"123\n", true, 123},
      {"  -45 \t\r\nanything at all", true, -45},  // blanks around it, CR LF, a note below
      {"60000", true, 60000},                      // no line end
      {"", false, 0},
      {"\n123\n", false, 0},  // the first line is empty
      {"+5\n", false, 0},
      {"-\n", false, 0},
      {"12 34\n", false, 0},
      {"1.5\n", false, 0},
      {"0x10\n", false, 0},
      {"soon\n", false, 0},
      {"1234567890123456789\n", false, 0},  // more digits than any clock needs
  };
  for (const Case& c : cases) {
    int64_t offset = 0;
    EXPECT_EQ(readClockFileText(c.text, offset), c.taken) << '"' << c.text << '"';
    if (c.taken) {
      EXPECT_EQ(offset, c.offset) << '"' << c.text << '"';
    }
  }
}

TEST(ClockFile, WrittenAndReadBackBesideTheLog) {
  const int64_t host = civilToMs(DateTime{2026, 11, 7, 21, 0, 0, 0, 6});
  EXPECT_EQ(readClockFile(nullptr, host).state, StoredClock::State::Missing);
  ASSERT_TRUE(writeClockFile(nullptr, -1010000000123).ok());
  const StoredClock stored = readClockFile(nullptr, host);
  EXPECT_EQ(stored.state, StoredClock::State::Read);
  EXPECT_EQ(stored.offsetMs, -1010000000123);
  EXPECT_EQ(stored.why, "");
  // Where the host's clock is itself far off, the same offset gives no date the logger
  // can keep: refused, with the date it would give.
  const StoredClock early = readClockFile(nullptr, civilToMs(DateTime{1990, 1, 1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(early.state, StoredClock::State::Refused);
  EXPECT_EQ(early.why.substr(0, 27), "ss.clock puts the clock at ");
}

}  // namespace
}  // namespace sslog
