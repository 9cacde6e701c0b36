#include "core/log_sheet.h"

#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "core/block_out.h"
#include "core/contact_walk.h"
#include "core/message_line.h"
#include "core/multipliers.h"
#include "core/plain_screen.h"
#include "core/record_columns.h"
#include "toolkit/number_form.h"

namespace sslog {
namespace {

constexpr char kHeading[] =
    "BAND   DATE       TIME    MY#   HIS#   PREC  STATION     CHK  SECTION  MULT";
static_assert(sizeof kHeading - 1 == 75);
constexpr std::string_view kLineEnd = "\r\n";
constexpr size_t kTildes = 80;

// A worked section takes a zone of 14 columns, six zones a line.
constexpr size_t kZoneWidth = 14;
constexpr int kZonesPerLine = 6;

// A record's line of the sheet: its fields where the record's columns put them, blanks
// between them.
constexpr auto kContactColumns = fieldCopies<Layout::LogSheet>();
constexpr size_t kContactWidth = kLayoutLines[static_cast<size_t>(Layout::LogSheet)].width;
static_assert(kContactWidth == sizeof kHeading - 1, "the contacts' lines as wide as the heading");
static_assert(placeOf(Layout::LogSheet, Field::OffTime).end() ==
                  static_cast<size_t>(placeOf(Layout::LogSheet, Field::MyNumber).column),
              "the off time and my number adjoin: my number's leading blank parts them");

// The sheet's own lines, on the block writer.
void putLine(BlockOut& out, std::string_view s) {
  out.text(s);
  out.text(kLineEnd);
}
void tildes(BlockOut& out) { putLine(out, std::string(kTildes, '~')); }

// Each field copied with its width known when compiling, so that a line costs a few moves
// and no calls: a full log has a million of them.
template <size_t... I>
void putFields(char* line, const char* record, std::index_sequence<I...>) {
  (std::memcpy(line + kContactColumns[I].column, record + kContactColumns[I].offset,
               kContactColumns[I].width),
   ...);
}

// The contact lines of records 1..qsoCount, one blank template filled in field by field.
void writeContacts(Logger& lg, BlockOut& out) {
  char blank[kContactWidth + kLineEnd.size()];
  std::memset(blank, ' ', kContactWidth);
  std::memcpy(blank + kContactWidth, kLineEnd.data(), kLineEnd.size());
  walkContacts(
      lg, 1, lg.contest.qsoCount, false,
      [&](int32_t, const ContactRecord& record) {
        char* line = out.room(sizeof blank);
        std::memcpy(line, blank, sizeof blank);
        putFields(line, reinterpret_cast<const char*>(&record),
                  std::make_index_sequence<std::size(kContactColumns)>{});
      },
      // The sheet goes to the sponsor: a contact that is not there must say so, not look
      // like another one.
      [&](int32_t n) {
        putLine(out, "QSO " + std::to_string(n) + " cannot be read from the contact store");
      });
}

// The worked sections in their zones; the two line ends after them end a part-filled
// last line and leave one empty line, or leave two after a full one.
void writeMultipliers(Logger& lg, BlockOut& out) {
  int inLine = 0;
  for (const std::string& entry : lg.contest.workedSections.items) {
    if (entry.empty()) continue;
    out.text(entry);
    if (entry.size() < kZoneWidth) out.text(std::string(kZoneWidth - entry.size(), ' '));
    if (++inLine == kZonesPerLine) {
      out.text(kLineEnd);
      inLine = 0;
    }
  }
  out.text(kLineEnd);
  out.text(kLineEnd);
}

void writeTotals(const ContestData& c, int16_t airMinutes, BlockOut& out) {
  putLine(out, "Total QSOs     = " + numberForm(c.qsoCount));
  putLine(out, "Total Mults    = " + numberForm(c.multCount));
  putLine(out, "Total Score    = " + numberForm(c.score));
  // Whole hours, truncated, and the minutes left over, with no blanks of their own.
  putLine(out, "Operating Time =  " + std::to_string(airMinutes / 60) + " Hours " +
                   std::to_string(airMinutes % 60) + " Minutes");
}

void writeSheet(Logger& lg, int16_t airMinutes, BlockOut& out) {
  putLine(out, kHeading);
  tildes(out);
  putLine(out, "");
  writeContacts(lg, out);
  putLine(out, "");
  putLine(out, "");
  tildes(out);
  putLine(out, "");
  putLine(out, "Multipliers :");
  putLine(out, "");
  writeMultipliers(lg, out);
  tildes(out);
  putLine(out, "");
  putLine(out, "");
  writeTotals(lg.contest, airMinutes, out);
  out.flush();
}

}  // namespace

FileResult writeLogSheet(Logger& lg, int16_t airMinutes) {
  showMessage(lg, kMsgWritingSheet);
  ContestData& c = lg.contest;
  c.score = contestScore(c);
  sortWorkedSections(lg);
  FileFaults* faults = lg.tk->machine->fileFaults;
  FileResult r = fileReplaceWith(faults, kLogSheetFile, [&](OpenFile& file) {
    // After a failure the rest is not written; the failure is what is reported.
    FileResult wrote;
    BlockOut out(blocksInto(file, wrote));
    writeSheet(lg, airMinutes, out);
    return wrote;
  });
  if (!r.ok())
    showErrorScreen(lg, std::string("Error writing ") + kLogSheetFile + ": " + r.message);
  return r;
}

}  // namespace sslog
