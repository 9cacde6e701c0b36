#include "core/section_table.h"

#include <array>
#include <cctype>
#include <span>
#include <string_view>

#include "core/contest_data.h"
#include "toolkit/number_form.h"
#include "core/plain_screen.h"
#include "toolkit/text_services.h"

namespace sslog {
namespace {

// The abbreviations as they are built in, four lines of 19, 20, 20 and 18; the order here
// does not matter, the table is sorted once it is filled.
constexpr std::array<std::string_view, 4> kOriginalLines = {
    "CT, EMA, ME, NH, RI, VT, WMA, ENY, NLI, NNJ, SNJ, WNY, DE, EPA, DC, WPA, AL, GA, KY",
    "NC, SC, NFL, SFL, TN, VA, PR, VI, AR, LA, MS, NM, NTX, STX, WTX, OK, EB, LAX, ORG, SB",
    "SCV, SDG, SF, SJV, SV, PAC, AZ, EWA, ID, MT, NV, OR, UT, WWA, WY, AK, MI, OH, WV, IL",
    "IN, WI, CO, IA, KS, MN, MO, NE, ND, SD, MAR, PQ, ON, MB, SK, AB, BC, YU",
};

// Today's: the same less DC, MAR, ON, PQ and YU, which are gone, with Maryland-DC, West
// Central Florida, Northern New York, the Maritimes, Quebec, Ontario's four and the
// northern territories.
constexpr std::array<std::string_view, 5> kCurrentLines = {
    "CT, EMA, ME, NH, RI, VT, WMA, ENY, NLI, NNJ, NNY, SNJ, WNY, DE, EPA, MDC, WPA, AL, GA, KY",
    "NC, SC, NFL, SFL, WCF, TN, VA, PR, VI, AR, LA, MS, NM, NTX, STX, WTX, OK, EB, LAX, ORG",
    "SB, SCV, SDG, SF, SJV, SV, PAC, AZ, EWA, ID, MT, NV, OR, UT, WWA, WY, AK, MI, OH, WV",
    "IL, IN, WI, CO, IA, KS, MN, MO, NE, ND, SD, NB, NL, NS, PE, QC, GH, ONE, ONN, ONS",
    "MB, SK, AB, BC, TER",
};

constexpr int kSortStopExit = 1;

// Entries from index 1 on, one per comma-separated item of every line.
void fillFromLines(std::vector<std::string>& names, std::span<const std::string_view> lines) {
  size_t next = 1;
  for (const std::string_view line : lines) {
    size_t start = 0;
    for (;;) {
      const size_t comma = line.find(',', start);
      const std::string_view item = line.substr(start, comma - start);
      if (next < names.size()) names[next] = TrimBlanks(std::string(item));
      ++next;
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  }
}

// Entries 1..count of the rules' sections, unsorted; element 0 is the empty string, which
// sorts first, so 1..count come out in order.
void fillTable(SectionTable& table, ContestRules rules) {
  const bool current = rules == ContestRules::Current;
  const int count = current ? kCurrentSectionCount : kSectionCount;
  table.count = static_cast<int16_t>(count);
  table.names = StringArray{std::vector<std::string>(static_cast<size_t>(count) + 1), 0, 1};
  if (current) {
    fillFromLines(table.names.items, kCurrentLines);
  } else {
    fillFromLines(table.names.items, kOriginalLines);
  }
}

}  // namespace

void buildSectionTable(Logger& lg) {
  SectionTable& table = lg.sections;
  fillTable(table, lg.rules);
  sortSectionList(lg, table.names, 0, table.count);
  lg.contest.workedSections =
      StringArray{std::vector<std::string>(static_cast<size_t>(table.count)), 1, 1};
}

SectionTable sectionTableFor(ContestRules rules) {
  SectionTable table;
  fillTable(table, rules);
  // A one-dimensional list and a range that holds entries: the sort cannot fail.
  sortStrings(table.names, 0, table.count);
  return table;
}

bool isValidSection(const Logger& lg, const std::string& section) {
  return isValidSection(lg.sections, section);
}

bool isValidSection(const SectionTable& sections, const std::string& section) {
  std::string typed = TrimBlanks(section);
  for (char& c : typed) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const StringArray& table = sections.names;
  for (int i = 1; i <= sections.count; ++i) {
    const size_t at = static_cast<size_t>(i - table.lowerBound);
    if (at < table.items.size() && table.items[at] == typed) return true;
  }
  return false;
}

void sortSectionList(Logger& lg, StringArray& list, int16_t first, int16_t last) {
  ToolkitParams& p = lg.params;
  p.Param1 = first;
  p.LastIndex = last;
  p.Param2 = 0;  // the key is the whole string
  p.Length = 0;
  p.Param3 = 2;
  p.Param4 = 0;  // ascending
  p.CaseSensitive = 0;
  const int result = SortArray(*lg.tk, list, p);
  if (result >= 0) return;
  speakerBell(*lg.tk->machine);
  printPlainLine(lg, 1, numberForm(result));
  platformExit(*lg.tk->machine, kSortStopExit);
}

}  // namespace sslog
