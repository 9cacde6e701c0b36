#pragma once
// What the operator typed into the UTC dialogue, read as a date and a time of day and
// judged: a clock is set only to a date and a time that exist.
#include <string>

namespace sslog {

// "mm-dd-yy": month in characters 1-2, day in 4-5, year in 7-8; the separators (3 and 6)
// are not read, so 11/05/94 is the same date.
struct UtcDate {
  bool valid = false;  // two digits in each place, and the day exists in that month
  int year = 0;        // two digits as typed; 20yy below 80, else 19yy
  int month = 0;
  int day = 0;
};

// "hhmm": hours in characters 1-2, minutes in 3-4.
struct UtcTime {
  bool valid = false;  // four digits, hours 00-23, minutes 00-59
  int hour = 0;
  int minute = 0;
};

UtcDate readUtcDate(const std::string& text);
UtcTime readUtcTime(const std::string& text);

// Why a typed date or time cannot be set, in a line for the operator; empty when it can.
std::string utcDateRefusal(const std::string& text);
std::string utcTimeRefusal(const std::string& text);

}  // namespace sslog
