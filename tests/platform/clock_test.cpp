/*
 * Checks the calendar conversions, the century rule for short years and a program clock kept as an
 * offset from the system time. The clock functions take that time as an argument, so fixed moments
 * give the same result on each run. Setting the date or time changes offsetMs, which clockNow and
 * clockTicksSinceMidnight both apply.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace sslog {
namespace {

constexpr int64_t kNov7 = 1794085200000;  // 2026-11-07 21:00:00.000 UTC

TEST(ProgramClock, CalendarRoundTripsAndKnowsTheWeekday) {
  struct Case { DateTime dt; int weekday; };
  // Weekdays count from 0 for Sunday: 2026-11-07 is a Saturday, so 6.
  const Case cases[] = {
      {{1970, 1, 1, 0, 0, 0, 0, 0}, 4},       // a Thursday
      {{1980, 1, 1, 0, 0, 0, 0, 0}, 2},
      {{2000, 2, 29, 12, 34, 56, 78, 0}, 2},
      {{2026, 11, 7, 21, 0, 0, 0, 0}, 6},
      {{2079, 12, 31, 23, 59, 59, 99, 0}, 0},
  };
  for (const Case& c : cases) {
    const DateTime back = msToCivil(civilToMs(c.dt));
    EXPECT_EQ(back.year, c.dt.year);
    EXPECT_EQ(back.month, c.dt.month);
    EXPECT_EQ(back.day, c.dt.day);
    EXPECT_EQ(back.hour, c.dt.hour);
    EXPECT_EQ(back.minute, c.dt.minute);
    EXPECT_EQ(back.second, c.dt.second);
    EXPECT_EQ(back.hundredths, c.dt.hundredths);
    EXPECT_EQ(back.weekday, c.weekday) << c.dt.year << "-" << c.dt.month << "-" << c.dt.day;
  }
  EXPECT_EQ(civilToMs({2026, 11, 7, 21, 0, 0, 0, 0}), kNov7);
}

TEST(ProgramClock, TwoDigitYearsBelowEightyAreThisCentury) {
  EXPECT_EQ(expandYear(0), 2000);
  EXPECT_EQ(expandYear(26), 2026);
  EXPECT_EQ(expandYear(79), 2079);
  EXPECT_EQ(expandYear(80), 1980);
  EXPECT_EQ(expandYear(99), 1999);
  EXPECT_EQ(expandYear(2026), 2026);
}

TEST(ProgramClock, SettingTheDateOrTimeMovesOnlyTheOffset) {
  ProgramClock clock;
  ASSERT_TRUE(clockSetDate(clock, kNov7, 26, 11, 8));
  DateTime now = clockNow(clock, kNov7);
  EXPECT_EQ(now.day, 8);
  EXPECT_EQ(now.hour, 21);  // the time of day stays
  // Works on top of the day already added: 23:59:30 on the 8th plus 45 seconds passes midnight and
  // gives 00:00:15 on the 9th.
  ASSERT_TRUE(clockSetTime(clock, kNov7, 23, 59, 30, 0));
  now = clockNow(clock, kNov7 + 45000);  // the clock runs on from the new time
  EXPECT_EQ(now.year, 2026);
  EXPECT_EQ(now.month, 11);
  EXPECT_EQ(now.day, 9);
  EXPECT_EQ(now.hour, 0);
  EXPECT_EQ(now.minute, 0);
  EXPECT_EQ(now.second, 15);
}

TEST(ProgramClock, InvalidDatesAndTimesAreRefusedWhole) {
  struct Date { int y, m, d; };
  // Each entry breaks one rule; 1979 is refused although msToCivil handles 1970. With a new clock
  // for each, an offset other than 0 can only come from the refused call.
  const Date badDates[] = {{2026, 2, 29}, {2026, 13, 1}, {2026, 0, 10}, {2026, 4, 31},
                           {1979, 12, 31}, {2026, 11, 0}};
  for (const Date& d : badDates) {
    ProgramClock clock;
    EXPECT_FALSE(clockSetDate(clock, kNov7, d.y, d.m, d.d)) << d.y << "-" << d.m << "-" << d.d;
    EXPECT_EQ(clock.offsetMs, 0);
  }
  ProgramClock leap;
  EXPECT_TRUE(clockSetDate(leap, kNov7, 2028, 2, 29));
  struct Time { int h, m, s, hs; };
  const Time badTimes[] = {{24, 0, 0, 0}, {12, 60, 0, 0}, {12, 0, 60, 0}, {12, 0, 0, 100},
                           {-1, 0, 0, 0}};
  for (const Time& t : badTimes) {
    ProgramClock clock;
    EXPECT_FALSE(clockSetTime(clock, kNov7, t.h, t.m, t.s, t.hs));
    EXPECT_EQ(clock.offsetMs, 0);
  }
}

TEST(ProgramClock, TicksCountFromMidnightOfTheProgramClock) {
  ProgramClock clock;
  EXPECT_EQ(clockTicksSinceMidnight(clock, civilToMs({2026, 11, 7, 0, 0, 0, 0, 0})), 0u);
  // One hour is 65543 ticks; the last tick of the day is 1573039 (0x1800AF).
  EXPECT_EQ(clockTicksSinceMidnight(clock, civilToMs({2026, 11, 7, 1, 0, 0, 0, 0})), 65543u);
  // A day has 1573040 ticks and fractions are dropped: 23:59:59.99 comes to about 1573039.8 and
  // gives 1573039.
  EXPECT_EQ(clockTicksSinceMidnight(clock, civilToMs({2026, 11, 7, 23, 59, 59, 99, 0})),
            1573039u);
  // kNov7 is 21:00 by the system, but the count starts from the clock's own midnight: 10 seconds
  // at about 18.2 ticks a second is 182.
  ASSERT_TRUE(clockSetTime(clock, kNov7, 0, 0, 10, 0));
  EXPECT_EQ(clockTicksSinceMidnight(clock, kNov7), 182u);
}

}  // namespace
}  // namespace sslog
