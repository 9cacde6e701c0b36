#include "core/section_screens.h"

#include <algorithm>

#include "core/contest_rules.h"
#include "core/message_line.h"
#include "core/multipliers.h"
#include "core/section_table.h"
#include "toolkit/modal_screen.h"
#include "toolkit/text_output.h"

namespace sslog {
namespace {

// The panel covers the recent contacts (rows 8-14) and the air-time line (row 15). All of
// it is saved and put back: the air-time line leaves the right part of its row to the
// main screen's colours and the lock-key indicators, which no pass draws again.
constexpr int16_t kPanelTop = 8;
constexpr int16_t kPanelBottom = 15;
constexpr int16_t kScreenRows = 25;
constexpr int kScreenColumns = 80;
constexpr int16_t kPanelAttr = 29;  // light magenta on blue
constexpr int16_t kListAttr = 27;   // light cyan on blue
// Four columns an entry make exactly 20 to a row.
constexpr size_t kEntryWidth = 4;

void clearPanel(Logger& lg) {
  ToolkitParams& p = lg.params;
  p.TextAttr = kPanelAttr;
  p.Column = 1;
  for (int16_t row = kPanelTop; row <= kPanelBottom; ++row) {
    p.Row = row;
    PrintAt(*lg.tk, std::string(kScreenColumns, ' '), p);
  }
}

// Each non-empty entry, blank-padded to four columns, runs on from row 8, column 1 as
// printed text does, going on at column 1 of the next row after column 80.
void printEntries(Logger& lg, const StringArray& list) {
  ToolkitParams& p = lg.params;
  p.TextAttr = kListAttr;
  int row = kPanelTop;
  int column = 1;
  for (const std::string& entry : list.items) {
    if (entry.empty()) continue;
    std::string text = entry;
    if (text.size() < kEntryWidth) text.resize(kEntryWidth, ' ');
    p.Row = static_cast<int16_t>(row);
    p.Column = static_cast<int16_t>(column);
    PrintAt(*lg.tk, text, p);
    column += static_cast<int>(text.size());
    row += (column - 1) / kScreenColumns;
    column = (column - 1) % kScreenColumns + 1;
  }
}

// The key is taken so that it is gone from the keyboard, and is not looked at.
void waitForAnyKey(Logger& lg) { readKey(*lg.tk->machine); }

std::string withoutBlanks(const std::string& text) {
  std::string out = text;
  out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
  return out;
}

bool isWorked(const ContestData& c, const std::string& name) {
  const StringArray& worked = c.workedSections;
  for (int i = 1; i <= c.multCount; ++i) {
    const size_t at = static_cast<size_t>(i - worked.lowerBound);
    if (at < worked.items.size() && withoutBlanks(worked.items[at]) == name) return true;
  }
  return false;
}

// Entries 1..77 (85 under today's rules): each table name not worked yet, empty where it
// has been.
StringArray neededSections(const Logger& lg) {
  StringArray needed{std::vector<std::string>(static_cast<size_t>(lg.sections.count)), 1, 1};
  const StringArray& table = lg.sections.names;
  for (int g = 1; g <= lg.sections.count; ++g) {
    const size_t at = static_cast<size_t>(g - table.lowerBound);
    if (at >= table.items.size()) continue;
    const std::string& name = table.items[at];
    if (!isWorked(lg.contest, name)) needed.items[static_cast<size_t>(g - 1)] = name;
  }
  return needed;
}

}  // namespace

SortResult showMultsWorked(Logger& lg) {
  ModalScreen modal = ModalOpen(*lg.tk, lg.params, kPanelTop, kPanelBottom);
  clearPanel(lg);
  // A list that would not sort cannot be trusted: the loop ends the program on it.
  if (const SortResult sorted = sortWorkedSections(lg); !sorted.ok()) return sorted;
  showMessage(lg, kMsgPressAnyKey);
  printEntries(lg, lg.contest.workedSections);
  waitForAnyKey(lg);
  ModalClose(*lg.tk, lg.params, modal);
  return {};
}

SortResult showMultsNeeded(Logger& lg) {
  if (const SortResult sorted = sortWorkedSections(lg); !sorted.ok()) return sorted;
  ModalScreen modal = ModalOpen(*lg.tk, lg.params, kPanelTop, kPanelBottom);
  showMessage(lg, kMsgOneMoment);
  StringArray needed = neededSections(lg);
  clearPanel(lg);
  // The empty entries sort first, so the names still run on from the panel's first cell.
  if (const SortResult sorted = sortSectionList(lg, needed, 1, lg.sections.count); !sorted.ok()) {
    return sorted;
  }
  showMessage(lg, kMsgPressAnyKey);
  printEntries(lg, needed);
  waitForAnyKey(lg);
  ModalClose(*lg.tk, lg.params, modal);
  return {};
}

// The rules' own picture. It covers the status line, so its clock stops until the screen
// is back.
void showSectionScreen(Logger& lg) {
  ModalScreen modal = ModalOpen(*lg.tk, lg.params, 1, kScreenRows);
  ruleSet(lg.rules).sectionList(*lg.tk, 0, 0);
  waitForAnyKey(lg);
  ModalClose(*lg.tk, lg.params, modal);
}

}  // namespace sslog
