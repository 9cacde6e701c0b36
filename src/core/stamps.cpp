/*
 * Formats the machine's clock as text for records and display, each function taking its own
 * reading, so two stamps made in a row can fall either side of midnight.
 */
#include "core/stamps.h"

#include <cstdio>

namespace sslog {

std::string dateStamp(Machine& m) {
  const DateTime t = machineNow(m);
  char text[16];
  // The remainder cuts 1993 to 93.
  std::snprintf(text, sizeof text, "%02d-%02d-%02d", t.month % 100, t.day % 100, t.year % 100);
  return text;
}

std::string timeStamp(Machine& m) {
  const DateTime t = machineNow(m);
  char text[8];
  std::snprintf(text, sizeof text, "%02d%02d", t.hour % 100, t.minute % 100);
  return text;
}

std::string timeOfDay(Machine& m) {
  const DateTime t = machineNow(m);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
  return text;
}

}  // namespace sslog
