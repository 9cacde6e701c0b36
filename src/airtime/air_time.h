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
// record: 0 minutes).
FileResult loadAirTime(AirTime& at);

// Minutes of a run from its start to now, both hh:mm:ss (seconds not counted), across at
// most one midnight.
int32_t runMinutes(const std::string& start, const std::string& now);

// The stored minutes plus this run's, from sessionStart to the program clock's now.
int16_t airMinutes(const AirTime& at, Machine& m);

// " [ Airtime = h Hours m Minutes    - rate QSO P/H ]" for a total and the contact count.
std::string airTimeLineText(int16_t minutes, int32_t qsoCount);

// The line at row 15, column 1 in yellow on red (Row, Column and TextAttr are left so).
void drawAirTimeLine(Toolkit& tk, ToolkitParams& p, const AirTime& at, int32_t qsoCount);

// Folds this run into storedAirMinutes and writes it as record 1.
FileResult saveAirTime(AirTime& at, Machine& m);

}  // namespace sslog
