/*
 * Draws two parts of the main screen, the row of totals and the panel of latest contacts. Every
 * print goes through the one parameter block lg.params, so each routine sets row and colour there
 * first and leaves them changed for whoever prints next. The panel fetches its contacts from the
 * store at each drawing, passing them through lg.record.
 */
#include "core/status_line.h"

#include "core/contact_walk.h"
#include "core/multipliers.h"
#include "core/record_columns.h"
#include "core/stamps.h"
#include "toolkit/number_form.h"
#include "toolkit/text_output.h"

namespace sslog {
namespace {

constexpr int16_t kStatusRow = 5;
constexpr int16_t kPanelBottom = 14;
constexpr int32_t kPanelRows = 7;
// Column and width both come from the shared layout table, so a change to the RecentPanel layout
// moves the panel and resizes its failure text too.
constexpr LayoutLine kPanelLine = kLayoutLines[static_cast<size_t>(Layout::RecentPanel)];
constexpr int16_t kPanelColumn = kPanelLine.first;
constexpr size_t kRecentLineWidth = kPanelLine.width;

struct StatusValue {
  int16_t column;
  int width;
};

// Where each value of row 5 stands, right of its label on the main screen.
constexpr int16_t kDateColumn = 7;
constexpr StatusValue kQsos{37, 5};
constexpr StatusValue kMults{51, 2};
constexpr StatusValue kScore{61, 8};
constexpr StatusValue kMax{74, 6};

void printAt(Logger& lg, int16_t column, const std::string& text) {
  lg.params.Column = column;
  PrintAt(*lg.tk, text, lg.params);
}

void printValue(Logger& lg, const StatusValue& v, int64_t value) {
  printAt(lg, v.column, rightJustified(value, v.width));
}

}  // namespace

std::string rightJustified(int64_t value, int width) {
  // The padding makes the text at least `width` long, so the cut below cannot start before its
  // beginning: 123456 in 5 is 5 blanks and " 123456", 12 characters, and the last 5 are "23456".
  // `width` must not be negative.
  const std::string text =
      std::string(static_cast<size_t>(width), ' ') + signedDecimal(value, true);
  return text.substr(text.size() - static_cast<size_t>(width));
}

std::string recentLine(const ContactRecord& r) { return layoutLine(Layout::RecentPanel, r); }

void drawStatusLine(Logger& lg) {
  ContestData& c = lg.contest;
  ToolkitParams& p = lg.params;
  p.Row = kStatusRow;
  p.TextAttr = colorAttr(14, 4);
  printAt(lg, kDateColumn, dateStamp(*lg.tk->machine));
  printValue(lg, kQsos, c.qsoCount);
  c.score = contestScore(c);
  printValue(lg, kScore, c.score);
  printValue(lg, kMults, c.multCount);
  printValue(lg, kMax, c.capacity);
}

void drawRecentPanel(Logger& lg) {
  ContestData& c = lg.contest;
  ToolkitParams& p = lg.params;
  p.Row = kPanelBottom;
  p.Column = kPanelColumn;
  p.TextAttr = colorAttr(10, 1);
  // With 20 contacts this is 14, so 20 down to 14 fill rows 14 to 8; with 3 it is 1. An empty log
  // also gives 1, and the loop does not run.
  const int32_t first = c.qsoCount < kPanelRows ? 1 : c.qsoCount - (kPanelRows - 1);
  for (int32_t n = c.qsoCount; n >= first; --n) {
    std::string line;
    const auto shown = [&](int32_t, const ContactRecord& r) {
      lg.record = r;
      line = recentLine(r);
    };
    // A contact the store cannot give says so on its row, not with an error screen that
    // would hold every pass of the loop for 2 seconds; nor does it show another's fields.
    if (walkContacts(lg, n, n, false, shown, [](int32_t) {}) != 0) {
      line = "Contact " + std::to_string(n) + " cannot be read from the store";
      // Blanks to the panel's full width cover whatever the row showed before.
      line.resize(kRecentLineWidth, ' ');
    }
    p.Row = static_cast<int16_t>(kPanelBottom - (c.qsoCount - n));
    p.Column = kPanelColumn;
    p.TextAttr = colorAttr(10, 1);
    PrintAt(*lg.tk, line, p);
  }
  // Leaves Row just above the topmost contact drawn: 7 after a full panel, 14 when the log is
  // empty.
  p.Row = static_cast<int16_t>(kPanelBottom - (c.qsoCount - first) - 1);
}

}  // namespace sslog
