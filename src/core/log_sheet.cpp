#include "core/log_sheet.h"

#include <cstddef>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/contact_walk.h"
#include "core/message_line.h"
#include "core/multipliers.h"
#include "core/plain_screen.h"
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

// Where a record's fields go in its line of the sheet: the line's column (0-based), the
// field's place in the record and its width. What lies between them is blank.
struct SheetColumn {
  size_t column;
  size_t offset;
  size_t width;
};
// clang-format off
constexpr SheetColumn kContactColumns[] = {
    { 0, offsetof(ContactRecord, band),       sizeof(ContactRecord::band)},
    { 5, offsetof(ContactRecord, date),       sizeof(ContactRecord::date)},
    {15, offsetof(ContactRecord, onTime),     sizeof(ContactRecord::onTime)},
    {21, offsetof(ContactRecord, offTime),    sizeof(ContactRecord::offTime)},
    {25, offsetof(ContactRecord, myNumber),   sizeof(ContactRecord::myNumber)},  // no blank before
    {32, offsetof(ContactRecord, hisNumber),  sizeof(ContactRecord::hisNumber)},
    {40, offsetof(ContactRecord, prec),       sizeof(ContactRecord::prec)},
    {45, offsetof(ContactRecord, call),       sizeof(ContactRecord::call)},
    {57, offsetof(ContactRecord, check),      sizeof(ContactRecord::check)},
    {64, offsetof(ContactRecord, section),    sizeof(ContactRecord::section)},
    {73, offsetof(ContactRecord, multNumber), sizeof(ContactRecord::multNumber)},
};
// clang-format on
constexpr size_t kContactWidth = 75;
constexpr SheetColumn kLastColumn = kContactColumns[std::size(kContactColumns) - 1];
static_assert(kLastColumn.column + kLastColumn.width == kContactWidth);
static_assert(kContactColumns[3].column + kContactColumns[3].width == kContactColumns[4].column,
              "the off time and my number adjoin");

// Whole blocks of the sheet go to the file as they fill: a full log's sheet is some 77 MB,
// which need never be in memory at once.
constexpr size_t kBlockBytes = size_t{1} << 20;

using Emit = std::function<void(const char* data, size_t size)>;

// The sheet as it is made, a block at a time.
class SheetOut {
 public:
  explicit SheetOut(Emit emit) : block_(kBlockBytes), emit_(std::move(emit)) {}
  // The next `size` bytes of the sheet (never more than a block), for the caller to fill.
  char* room(size_t size) {
    if (used_ + size > block_.size()) flush();
    char* at = block_.data() + used_;
    used_ += size;
    return at;
  }
  void text(std::string_view s) { std::memcpy(room(s.size()), s.data(), s.size()); }
  void line(std::string_view s) {
    text(s);
    text(kLineEnd);
  }
  void tildes() { line(std::string(kTildes, '~')); }
  void flush() {
    if (used_ > 0) emit_(block_.data(), used_);
    used_ = 0;
  }

 private:
  std::vector<char> block_;
  size_t used_ = 0;
  Emit emit_;
};

// Each field copied with its width known when compiling, so that a line costs a few moves
// and no calls: a full log has a million of them.
template <size_t... I>
void putFields(char* line, const char* record, std::index_sequence<I...>) {
  (std::memcpy(line + kContactColumns[I].column, record + kContactColumns[I].offset,
               kContactColumns[I].width),
   ...);
}

// The contact lines of records 1..qsoCount, one blank template filled in field by field.
void writeContacts(Logger& lg, SheetOut& out) {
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
        out.line("QSO " + std::to_string(n) + " cannot be read from the contact store");
      });
}

// The worked sections in their zones; the two line ends after them end a part-filled
// last line and leave one empty line, or leave two after a full one.
void writeMultipliers(Logger& lg, SheetOut& out) {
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

void writeTotals(const ContestData& c, int16_t airMinutes, SheetOut& out) {
  out.line("Total QSOs     = " + numberForm(c.qsoCount));
  out.line("Total Mults    = " + numberForm(c.multCount));
  out.line("Total Score    = " + numberForm(c.score));
  // Whole hours, truncated, and the minutes left over, with no blanks of their own.
  out.line("Operating Time =  " + std::to_string(airMinutes / 60) + " Hours " +
           std::to_string(airMinutes % 60) + " Minutes");
}

void writeSheet(Logger& lg, int16_t airMinutes, SheetOut& out) {
  out.line(kHeading);
  out.tildes();
  out.line("");
  writeContacts(lg, out);
  out.line("");
  out.line("");
  out.tildes();
  out.line("");
  out.line("Multipliers :");
  out.line("");
  writeMultipliers(lg, out);
  out.tildes();
  out.line("");
  out.line("");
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
    FileResult wrote;
    int64_t at = 0;
    SheetOut out([&](const char* data, size_t size) {
      // After a failure the rest is not written; the failure is what is reported.
      if (wrote.ok()) wrote = fileWriteAt(file, at, data, size);
      at += static_cast<int64_t>(size);
    });
    writeSheet(lg, airMinutes, out);
    return wrote;
  });
  if (!r.ok())
    showErrorScreen(lg, std::string("Error writing ") + kLogSheetFile + ": " + r.message);
  return r;
}

}  // namespace sslog
