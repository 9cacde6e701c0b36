#include "airtime/utc_entry.h"

#include "platform/clock.h"

namespace sslog {
namespace {

// The number in two characters, or -1 when either is not a digit (a letter, a blank, or
// the text too short).
int twoDigits(const std::string& text, size_t at) {
  if (at + 2 > text.size()) return -1;
  int value = 0;
  for (size_t i = at; i < at + 2; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

UtcDate readUtcDate(const std::string& text) {
  UtcDate d;
  d.month = twoDigits(text, 0);
  d.day = twoDigits(text, 3);
  d.year = twoDigits(text, 6);
  d.valid = d.year >= 0 && isValidDate(expandYear(d.year), d.month, d.day);
  return d;
}

UtcTime readUtcTime(const std::string& text) {
  UtcTime t;
  t.hour = twoDigits(text, 0);
  t.minute = twoDigits(text, 2);
  t.valid = isValidTime(t.hour, t.minute, 0, 0);
  return t;
}

std::string utcDateRefusal(const std::string& text) {
  if (readUtcDate(text).valid) return {};
  return "The date " + text + " is not a real date: type it as mm-dd-yy";
}

std::string utcTimeRefusal(const std::string& text) {
  if (readUtcTime(text).valid) return {};
  return "The time " + text + " is not a real time: type it as hhmm, 0000 to 2359";
}

}  // namespace sslog
