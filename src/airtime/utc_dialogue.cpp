#include "airtime/utc_dialogue.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "airtime/clock_file.h"
#include "airtime/utc_entry.h"
#include "platform/key_codes.h"
#include "toolkit/edit_field.h"
#include "toolkit/modal_screen.h"
#include "toolkit/text_output.h"

namespace sslog {
namespace {

constexpr int16_t kTextAttr = colorAttr(15, 0);    // white on black, outside the box
constexpr int16_t kBoxAttr = colorAttr(15, 3);     // white on cyan: frame, inside, fields
constexpr int16_t kClearedAttr = colorAttr(7, 0);  // the cleared screen
static_assert(kTextAttr == 15 && kBoxAttr == 63);

constexpr int16_t kDoubleLine = 2;  // frame style

constexpr int16_t kFieldColumn = 45;
constexpr int16_t kDateRow = 11;
constexpr int16_t kTimeRow = 12;
constexpr int16_t kDateLength = 8;  // mm-dd-yy
constexpr int16_t kTimeLength = 4;  // hhmm

// The free rows between the box and the reminder, where a refused date or time is
// explained; the text lines up with the reminder's.
constexpr int16_t kDateRefusalRow = 15;
constexpr int16_t kTimeRefusalRow = 16;
constexpr int16_t kRefusalColumn = 4;

constexpr int64_t kReminderMs = 5000;

void printAt(Toolkit& tk, ToolkitParams& p, int16_t row, int16_t column, int16_t attr,
             const std::string& text) {
  p.Row = row;
  p.Column = column;
  p.TextAttr = attr;
  PrintAt(tk, text, p);
}

// Blanks from the first cell to the last; the print runs on from line to line.
void clearScreen(Toolkit& tk, ToolkitParams& p) {
  const Video& v = tk.machine->video;
  printAt(tk, p, 1, 1, kClearedAttr, std::string(static_cast<size_t>(v.rows * v.cols), ' '));
}

void clearRow(Toolkit& tk, ToolkitParams& p, int16_t row) {
  printAt(tk, p, row, 1, kClearedAttr,
          std::string(static_cast<size_t>(tk.machine->video.cols), ' '));
}

void drawDialogue(Toolkit& tk, ToolkitParams& p) {
  printAt(tk, p, 7, 10, kTextAttr, "     Please enter the current UTC Date and UTC time");
  printAt(tk, p, 8, 10, kTextAttr, "              Press ESC when finished...");
  p.Row = 10;
  p.Column = 20;
  p.BottomRow = 13;
  p.RightColumn = 60;
  p.FrameStyle = kDoubleLine;
  p.FrameAttr = kBoxAttr;
  p.TextAttr = kBoxAttr;
  DrawBox(tk, p);
  printAt(tk, p, kDateRow, 22, kBoxAttr, "UTC DATE (mm-dd-yy) :");
  printAt(tk, p, kTimeRow, 22, kBoxAttr, "UTC TIME (hhmm)     : ");
}

// Edits a field from its current text, cursor on the first position, until it is full
// length; the key that ended it is left in ScanCode and AsciiCode.
std::string editWholeField(Toolkit& tk, ToolkitParams& p, int16_t row, int16_t length,
                           std::string text) {
  do {
    p.Row = row;
    p.Column = kFieldColumn;
    p.TextAttr = kBoxAttr;
    p.Param1 = 0;
    p.Length = length;
    p.Param4 = 1;
    text = EditField(tk, text, p);
  } while (static_cast<int>(text.size()) < length);
  return text;
}

// Says on the free rows why the date or the time cannot be set (and takes back what an
// earlier round said); true when both can.
bool explainRefusals(Toolkit& tk, ToolkitParams& p, const std::string& date,
                     const std::string& time) {
  const std::string dateWhy = utcDateRefusal(date);
  const std::string timeWhy = utcTimeRefusal(time);
  clearRow(tk, p, kDateRefusalRow);
  clearRow(tk, p, kTimeRefusalRow);
  printAt(tk, p, kDateRefusalRow, kRefusalColumn, kTextAttr, dateWhy);
  printAt(tk, p, kTimeRefusalRow, kRefusalColumn, kTextAttr, timeWhy);
  return dateWhy.empty() && timeWhy.empty();
}

// What is true after the dialogue: the computer's clock is as it was, and the logger's
// own is kept beside the log for the next runs, or, when ss.clock could not be written,
// for this run only.
void showReminder(Toolkit& tk, ToolkitParams& p, const FileResult& kept) {
  printAt(tk, p, 17, 2, kTextAttr,
          "  The computer's clock was not changed: the logger keeps its own UTC clock,");
  if (kept.ok()) {
    printAt(tk, p, 18, 2, kTextAttr,
            std::string("  remembered beside the log in ") + kClockFile +
                ".  Good Luck in the Contest ! ");
    return;
  }
  std::string why = std::string("  for this run only: ") + kClockFile + " could not be written (" +
                    kept.message + ").";
  why.resize(std::min<size_t>(why.size(), static_cast<size_t>(tk.machine->video.cols - 1)));
  printAt(tk, p, 18, 2, kTextAttr, why);
  printAt(tk, p, 19, 2, kTextAttr, "  Good Luck in the Contest ! ");
}

}  // namespace

void setUtcClock(Toolkit& tk, ToolkitParams& p) {
  Machine& m = *tk.machine;
  ModalScreen modal = ModalOpen(tk, p, 1, static_cast<int16_t>(m.video.rows));
  p.Param2 = 0;  // Ctrl keys are the editor's, not ours
  clearScreen(tk, p);
  drawDialogue(tk, p);
  p.FillChar = ' ';

  // Both texts are kept from round to round; ESC from the time field ends the rounds,
  // and only once the two give a real date and time, so the clock is never set to a
  // wrong one, nor to half of a right one.
  std::string date, time;
  for (;;) {
    date = editWholeField(tk, p, kDateRow, kDateLength, date);
    time = editWholeField(tk, p, kTimeRow, kTimeLength, time);
    if (p.AsciiCode != kCharEscape) continue;
    if (explainRefusals(tk, p, date, time)) break;
  }
  const UtcTime t = readUtcTime(time);
  const UtcDate d = readUtcDate(date);
  machineSetTime(m, t.hour, t.minute, 0, 0);
  machineSetDate(m, d.year, d.month, d.day);

  showReminder(tk, p, writeClockFile(m.fileFaults, m.clock.offsetMs));
  // The key that cuts the reminder short is taken: it was pressed to go on, not typed
  // into the band that the logging screen asks for next.
  if (pauseMs(m, kReminderMs, true)) readKey(m);
  ModalClose(tk, p, modal);
}

}  // namespace sslog
