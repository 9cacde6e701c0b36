#pragma once
// The contest's sections, 77 under the original rules and 85 under today's: the table
// built at start-up from the rule set's lines and the test of a typed section.
#include <cstdint>
#include <string>

#include "core/contest_rules.h"
#include "core/section_table_state.h"
#include "toolkit/sort_array.h"

namespace sslog {

struct Logger;

// What the sort of a section list gave: 0, or the toolkit's negative code.
struct SortResult {
  int code = 0;
  bool ok() const { return code >= 0; }
};

// Fills the table from the section lines of the logger's rules and sorts it; the worked
// sections get one entry for each section. A failed sort is given back for the start-up
// to decide on.
SortResult buildSectionTable(Logger& lg);

// The same table for the rules, made with no toolkit behind it (for the exports).
SectionTable sectionTableFor(ContestRules rules);

// True when the text, upper-cased and without blanks at either end, is one of the table's.
bool isValidSection(const Logger& lg, const std::string& section);
bool isValidSection(const SectionTable& table, const std::string& section);

// Sorts elements first..last of a section list ascending, whole strings, letters without
// case. The sort cannot fail on a list of sections; if it ever does, the bell rings and
// the code is shown on the first row, and the result says so: the program cannot trust
// its multipliers, and the caller that can end it decides.
SortResult sortSectionList(Logger& lg, StringArray& list, int16_t first, int16_t last);

}  // namespace sslog
