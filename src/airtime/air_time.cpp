#include "airtime/air_time.h"

#include <algorithm>
#include <cstdio>

#include "toolkit/number_form.h"
#include "toolkit/text_output.h"

namespace sslog {
namespace {

constexpr int kRecordSize = 2;  // one signed 16-bit word a record

// Where the air-time line sits and how it looks: yellow on red.
constexpr int16_t kLineRow = 15;
constexpr int16_t kLineColumn = 1;
constexpr int16_t kLineAttr = colorAttr(14, 4);
static_assert(kLineAttr == 78);
// The lock-key indicators stand from this column on the same row.
constexpr int16_t kIndicatorColumn = 67;

// The number in two characters of an hh:mm:ss text; what is not a digit counts as 0, as
// a missing part of the time would.
int twoDigits(const std::string& text, size_t at) {
  int value = 0;
  for (size_t i = at; i < at + 2 && i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') break;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// The word as it lies in the file: low byte first.
int16_t fromLittleEndian(const unsigned char bytes[kRecordSize]) {
  return static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
}

}  // namespace

FileResult loadAirTime(AirTime& at) {
  at.storedAirMinutes = 0;
  if (FileResult r = fileCreateIfMissing(at.file); !r.ok()) return r;
  int64_t size = 0;
  if (FileResult r = fileSize(at.file, size); !r.ok()) return r;
  if (divideRounded(size, kRecordSize) < 1) return {};
  // Bytes the file does not have read as zero.
  unsigned char bytes[kRecordSize] = {0, 0};
  int got = 0;
  FileResult r = fileReadRecord(at.file, 0, kRecordSize, reinterpret_cast<char*>(bytes), got);
  if (!r.ok()) return r;
  // No run can take minutes away: a negative total is a damaged file, and it counts as
  // none rather than eating into the minutes still to come.
  at.storedAirMinutes = std::max<int16_t>(fromLittleEndian(bytes), 0);
  return {};
}

int32_t runMinutes(const std::string& start, const std::string& now) {
  const int sh = twoDigits(start, 0), sm = twoDigits(start, 3);
  int nh = twoDigits(now, 0);
  const int nm = twoDigits(now, 3);
  if (nh < sh) nh += 24;  // past midnight
  int dh = nh - sh, dm = nm - sm;
  if (dm < 0) {
    --dh;
    dm += 60;
  }
  // Now in the start's hour but before its minute: the clock was set back during the run
  // (an earlier hour reads as a pass of midnight, which cannot be told apart). Such a run
  // counts nothing rather than less than nothing.
  return std::max(60 * dh + dm, 0);
}

int16_t airMinutes(const AirTime& at, Machine& m) {
  int32_t total = at.storedAirMinutes;
  if (!at.sessionStart.empty()) {
    const DateTime t = machineNow(m);
    char now[16];
    std::snprintf(now, sizeof now, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
    total += runMinutes(at.sessionStart, now);
  }
  // The file's word holds no more than this; a longer total stays at the top rather than
  // turning negative.
  return static_cast<int16_t>(std::clamp<int32_t>(total, 0, kMaxAirMinutes));
}

std::string airTimeLineText(int16_t minutes, int32_t qsoCount) {
  const int hours = minutes / 60;
  const int rest = minutes % 60;
  // The rate is per whole hour on the air: none until half an hour has gone by.
  const int64_t roundedHours = divideRounded(minutes, 60);
  std::string rate;
  if (qsoCount != 0 && roundedHours > 0) {
    rate = std::to_string(divideRounded(qsoCount, roundedHours));
  }
  return " [ Airtime = " + std::to_string(hours) + " Hours " + std::to_string(rest) +
         " Minutes    - " + rate + " QSO P/H ]";
}

void drawAirTimeLine(Toolkit& tk, ToolkitParams& p, const AirTime& at, int32_t qsoCount) {
  const std::string text = airTimeLineText(airMinutes(at, *tk.machine), qsoCount);
  p.Row = kLineRow;
  p.Column = kLineColumn;
  p.TextAttr = kLineAttr;
  PrintAt(tk, text, p);
  // A line shorter than the last one (59 minutes become 1 Hours 0 Minutes) would leave the
  // end of the old one behind: the rest of the row up to the indicators gets blanks, its
  // colours left as they are.
  const int16_t end = static_cast<int16_t>(kLineColumn + static_cast<int>(text.size()));
  if (end < kIndicatorColumn) {
    p.Column = end;
    p.TextAttr = 0;
    PrintAt(tk, std::string(static_cast<size_t>(kIndicatorColumn - end), ' '), p);
    p.Column = kLineColumn;
    p.TextAttr = kLineAttr;
  }
}

FileResult saveAirTime(AirTime& at, Machine& m) {
  const int16_t total = airMinutes(at, m);
  const auto word = static_cast<uint16_t>(total);
  const char bytes[kRecordSize] = {static_cast<char>(word & 0xFF), static_cast<char>(word >> 8)};
  const FileResult r = fileWriteRecord(m.fileFaults, at.file, 0, bytes, kRecordSize);
  // Only a total that reached the disk is folded in: after a failure the caller may try
  // again, and this run must then be counted once, not twice.
  if (r.ok()) at.storedAirMinutes = total;
  return r;
}

}  // namespace sslog
