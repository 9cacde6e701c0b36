/*
 * Converts between calendar fields and milliseconds since 1970, and keeps a clock that differs
 * from the system's by one stored offset. Reading adds offsetMs to the caller's system time and
 * splits the sum with msToCivil. Setting runs the same way back: the current reading is split,
 * some fields are replaced, and the change in civilToMs goes into the offset. The caller passes
 * the system time in.
 */
#include "platform/clock.h"

#include "platform/pit.h"

namespace sslog {
namespace {

constexpr int64_t kMsPerDay = 86400000;

// Rounds down where plain division rounds towards zero: -1 ms gives day -1, leaving 86399999 ms of
// that day.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t daysFromCivil(int64_t y, int m, int d) {
  // Years are counted from March, so the leap day falls at the year's end and the month formula
  // below needs no leap case.
  y -= m <= 2;
  const int64_t era = floorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

int expandYear(int year) {
  if (year >= 0 && year < 80) return 2000 + year;
  if (year >= 80 && year < 100) return 1900 + year;
  return year;
}

bool isValidDate(int year, int month, int day) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1) return false;
  const int last = kDays[month - 1] + (month == 2 && isLeap(year) ? 1 : 0);
  return day <= last;
}

bool isValidTime(int hour, int minute, int second, int hundredths) {
  return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
         hundredths >= 0 && hundredths < 100;
}

int64_t civilToMs(const DateTime& dt) {
  const int64_t days = daysFromCivil(dt.year, dt.month, dt.day);
  return days * kMsPerDay + ((dt.hour * 60 + dt.minute) * 60 + dt.second) * int64_t{1000} +
         dt.hundredths * 10;
}

DateTime msToCivil(int64_t ms) {
  const int64_t days = floorDiv(ms, kMsPerDay);
  const int64_t msOfDay = ms - days * kMsPerDay;
  // Civil from days, the inverse of daysFromCivil.
  const int64_t z = days + 719468;
  const int64_t era = floorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365. The last term matters on day 146096 of an era,
  // which would otherwise give year 400 instead of 399.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  DateTime dt;
  dt.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  dt.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  dt.year = static_cast<int>(yoe + era * 400 + (dt.month <= 2));
  dt.hour = static_cast<int>(msOfDay / 3600000);
  dt.minute = static_cast<int>(msOfDay / 60000 % 60);
  dt.second = static_cast<int>(msOfDay / 1000 % 60);
  dt.hundredths = static_cast<int>(msOfDay / 10 % 100);
  // Adding 11 keeps the sum positive before 1970: day 0 gives 4, day -1 gives 3.
  dt.weekday = static_cast<int>((days % 7 + 11) % 7);  // 1970-01-01 was a Thursday
  return dt;
}

DateTime clockNow(const ProgramClock& clock, int64_t systemUtcMs) {
  return msToCivil(systemUtcMs + clock.offsetMs);
}

bool clockSetDate(ProgramClock& clock, int64_t systemUtcMs, int year, int month, int day) {
  year = expandYear(year);
  if (!isValidDate(year, month, day)) return false;
  DateTime dt = clockNow(clock, systemUtcMs);
  const int64_t before = civilToMs(dt);
  dt.year = year;
  dt.month = month;
  dt.day = day;
  // Adding a difference keeps the milliseconds below a hundredth, which DateTime drops.
  clock.offsetMs += civilToMs(dt) - before;
  return true;
}

bool clockSetTime(ProgramClock& clock, int64_t systemUtcMs, int hour, int minute, int second,
                  int hundredths) {
  if (!isValidTime(hour, minute, second, hundredths)) return false;
  DateTime dt = clockNow(clock, systemUtcMs);
  const int64_t before = civilToMs(dt);
  dt.hour = hour;
  dt.minute = minute;
  dt.second = second;
  dt.hundredths = hundredths;
  clock.offsetMs += civilToMs(dt) - before;
  return true;
}

uint32_t clockTicksSinceMidnight(const ProgramClock& clock, int64_t systemUtcMs) {
  const int64_t ms = systemUtcMs + clock.offsetMs;
  const int64_t msOfDay = ms - floorDiv(ms, kMsPerDay) * kMsPerDay;
  // Multiplies before dividing, in 64 bits, so only the final fraction of a tick is lost.
  return static_cast<uint32_t>(msOfDay * kPitHz / (int64_t{65536} * 1000));
}

}  // namespace sslog
