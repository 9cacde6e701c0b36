#pragma once
// The program clock: the system clock read as UTC, plus an offset that setting the date or
// time changes for this run. The host's own clock is never changed.
#include <cstdint>

namespace sslog {

struct DateTime {
  int year = 1980;  // full year
  int month = 1;    // 1..12
  int day = 1;      // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
  int weekday = 0;  // 0 = Sunday
};

struct ProgramClock {
  int64_t offsetMs = 0;  // added to the system clock
};

// A two-digit year yy means 20yy below 80, else 19yy; a full year stays as it is.
int expandYear(int year);

bool isValidDate(int year, int month, int day);
bool isValidTime(int hour, int minute, int second, int hundredths);

// Milliseconds since 1970-01-01 00:00 UTC for a calendar date and time (no validation).
int64_t civilToMs(const DateTime& dt);
DateTime msToCivil(int64_t ms);

DateTime clockNow(const ProgramClock& clock, int64_t systemUtcMs);

// Set the date (keeping the time of day) or the time (keeping the date). Invalid values
// are refused and change nothing.
bool clockSetDate(ProgramClock& clock, int64_t systemUtcMs, int year, int month, int day);
bool clockSetTime(ProgramClock& clock, int64_t systemUtcMs, int hour, int minute, int second,
                  int hundredths);

// BIOS timer ticks since midnight of the program clock (kPitHz / 65536 a second).
uint32_t clockTicksSinceMidnight(const ProgramClock& clock, int64_t systemUtcMs);

}  // namespace sslog
