#pragma once
// The operating time: the minutes of earlier runs kept in airtime.dat, the minutes of this
// run counted from its first contact, and the air-time line of row 15 with the rate.
#include <cstdint>
#include <string>

#include "platform/files.h"
#include "platform/machine.h"
#include "toolkit/toolkit.h"

namespace sslog {

// The operating-time file, in the current directory: record 1 is the total minutes, a
// signed 16-bit little-endian word.
constexpr char kAirTimeFile[] = "airtime.dat";

// The largest total the file's word can hold.
constexpr int16_t kMaxAirMinutes = 32767;

struct AirTime {
  int16_t storedAirMinutes = 0;  // minutes of all earlier runs, as read at start-up
  std::string sessionStart;      // hh:mm:ss of this run's first contact; empty until then
  std::string file = kAirTimeFile;
};

// Reads the stored total (the file is created empty when missing; shorter than one
// record: 0 minutes; a negative total, which only a damaged file holds, counts as 0).
// On a failure the total is 0 and the result says why.
FileResult loadAirTime(AirTime& at);

// Minutes of a run from its start to now, both hh:mm:ss (seconds not counted), across at
// most one midnight; never below 0 (a clock set back within the start's hour).
int32_t runMinutes(const std::string& start, const std::string& now);

// The stored minutes plus this run's, from sessionStart to the program clock's now, kept
// within 0..kMaxAirMinutes.
int16_t airMinutes(const AirTime& at, Machine& m);

// " [ Airtime = h Hours m Minutes    - rate QSO P/H ]" for a total and the contact count.
std::string airTimeLineText(int16_t minutes, int32_t qsoCount);

// The line at row 15, column 1 in yellow on red (Row, Column and TextAttr are left so).
void drawAirTimeLine(Toolkit& tk, ToolkitParams& p, const AirTime& at, int32_t qsoCount);

// Writes the total with this run as record 1, and only once it is written folds the run
// into storedAirMinutes; a failure leaves storedAirMinutes as it was and says why.
FileResult saveAirTime(AirTime& at, Machine& m);

}  // namespace sslog
