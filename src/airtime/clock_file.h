#pragma once
// ss.clock beside the log: the offset the UTC dialogue set on the program clock, so that
// every later run of the contest stamps by the same clock. The offset is kept, not the
// time, so a start hours later goes on where the clock has got to.
#include <cstdint>
#include <string>

#include "platform/files.h"

namespace sslog {

// The clock file, in the current directory.
constexpr char kClockFile[] = "ss.clock";

struct StoredClock {
  enum class State {
    Missing,  // no file: the computer's clock, as a log from before this file has it
    Read,     // offsetMs holds what the file says
    Refused,  // the file cannot be read or says no offset: `why` says which
  } state = State::Missing;
  int64_t offsetMs = 0;
  std::string why;  // for the operator: "ss.clock says 'soon', which is no clock offset"
};

// The file's text for an offset: the milliseconds on a line of their own, then a line
// that says what they are for whoever looks into the file.
std::string clockFileText(int64_t offsetMs);

// The offset on the text's first line: an optional minus sign and digits, blanks around
// them allowed; false for anything else.
bool readClockFileText(const std::string& text, int64_t& offsetMs);

// What ss.clock says, for a start when the computer's clock reads `systemUtcMs`: an offset
// that puts the logger's clock outside the years it can be set to (1980 to 2099) is
// refused as well.
StoredClock readClockFile(FileFaults* faults, int64_t systemUtcMs);

// Writes ss.clock whole (beside it first, then put in its place).
FileResult writeClockFile(FileFaults* faults, int64_t offsetMs);

}  // namespace sslog
