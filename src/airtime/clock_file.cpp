#include "airtime/clock_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/clock.h"

namespace sslog {
namespace {

// More digits than this do not fit in 64 bits, and no clock is that far off.
constexpr size_t kMaxDigits = 18;

constexpr char kNote[] =
    "# milliseconds the logger adds to this computer's UTC clock; set by its UTC dialogue\n";

// What a refusal shows of a file that says no offset.
constexpr size_t kShownChars = 24;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string clockFileText(int64_t offsetMs) { return std::to_string(offsetMs) + "\n" + kNote; }

bool readClockFileText(const std::string& text, int64_t& offsetMs) {
  const std::string line = text.substr(0, text.find_first_of("\r\n"));
  size_t at = 0;
  while (at < line.size() && isBlank(line[at])) ++at;
  const bool negative = at < line.size() && line[at] == '-';
  if (negative) ++at;
  int64_t value = 0;
  size_t digits = 0;
  for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at, ++digits) {
    if (digits == kMaxDigits) return false;
    value = value * 10 + (line[at] - '0');
  }
  while (at < line.size() && isBlank(line[at])) ++at;
  if (digits == 0 || at != line.size()) return false;
  offsetMs = negative ? -value : value;
  return true;
}

StoredClock readClockFile(FileFaults* faults, int64_t systemUtcMs) {
  StoredClock c;
  std::string text;
  const FileResult r = fileReadAll(faults, kClockFile, text);
  if (r.error == ENOENT) return c;
  c.state = StoredClock::State::Refused;
  if (!r.ok()) {
    c.why = std::string("Error reading ") + kClockFile + ": " + r.message;
    return c;
  }
  if (!readClockFileText(text, c.offsetMs)) {
    // Enough of it to know the file again; the screen shows every byte as a glyph.
    const std::string said = text.substr(0, std::min(text.find_first_of("\r\n"), kShownChars));
    c.why = std::string(kClockFile) + " says '" + said + "', which is no clock offset";
    return c;
  }
  // Stamps from such a clock could never have come from the dialogue.
  const DateTime now = msToCivil(systemUtcMs + c.offsetMs);
  if (!isValidDate(now.year, now.month, now.day)) {
    char date[32];
    std::snprintf(date, sizeof date, "%02d-%02d-%d", now.month, now.day, now.year);
    c.why =
        std::string(kClockFile) + " puts the clock at " + date + ", outside the years 1980 to 2099";
    return c;
  }
  c.state = StoredClock::State::Read;
  return c;
}

FileResult writeClockFile(FileFaults* faults, int64_t offsetMs) {
  return fileReplace(faults, kClockFile, clockFileText(offsetMs));
}

}  // namespace sslog
