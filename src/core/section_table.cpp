#include "core/section_table.h"

#include <cctype>
#include <utility>
#include <vector>

#include "core/contest_data.h"
#include "core/plain_screen.h"
#include "toolkit/number_form.h"
#include "toolkit/text_services.h"

namespace sslog {

namespace {

// The rules' sections as their lines list them, not yet sorted. Element 0 sorts first as
// the empty string, so 1..count come out in order.
SectionTable unsortedTable(ContestRules rules) {
  const RuleSet& set = ruleSet(rules);
  SectionTable table;
  table.count = static_cast<int16_t>(set.sectionCount);
  std::vector<std::string> names{std::string()};
  for (std::string& name : sectionsOf(set)) names.push_back(std::move(name));
  names.resize(static_cast<size_t>(set.sectionCount) + 1);
  table.names = StringArray{std::move(names), 0, 1};
  return table;
}

}  // namespace

SortResult buildSectionTable(Logger& lg) {
  SectionTable& table = lg.sections;
  table = unsortedTable(lg.rules);
  const SortResult sorted = sortSectionList(lg, table.names, 0, table.count);
  lg.contest.workedSections =
      StringArray{std::vector<std::string>(static_cast<size_t>(table.count)), 1, 1};
  return sorted;
}

SectionTable sectionTableFor(ContestRules rules) {
  SectionTable table = unsortedTable(rules);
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

SortResult sortSectionList(Logger& lg, StringArray& list, int16_t first, int16_t last) {
  ToolkitParams& p = lg.params;
  p.Param1 = first;
  p.LastIndex = last;
  p.Param2 = 0;  // the key is the whole string
  p.Length = 0;
  p.Param3 = 2;
  p.Param4 = 0;  // ascending
  p.CaseSensitive = 0;
  const SortResult result{SortArray(*lg.tk, list, p)};
  if (result.ok()) return result;
  speakerBell(*lg.tk->machine);
  printPlainLine(lg, 1, numberForm(result.code));
  return result;
}

}  // namespace sslog
