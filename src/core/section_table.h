#pragma once
// The contest's sections, 77 under the original rules and 85 under today's: the table
// built at start-up and the test of a typed section.
#include <cstdint>
#include <string>

#include "core/sections.h"
#include "toolkit/sort_array.h"

namespace sslog {

struct Logger;

// Fills the table from the built-in lists of the logger's rules and sorts it; the worked
// sections get one entry for each section.
void buildSectionTable(Logger& lg);

// True when the text, upper-cased and without blanks at either end, is one of the table's.
bool isValidSection(const Logger& lg, const std::string& section);

// Sorts elements first..last of a section list ascending, whole strings, letters without
// case. The sort cannot fail on a list of sections; if it ever does, the program cannot
// trust its multipliers, so it rings the bell, shows the code and stops.
void sortSectionList(Logger& lg, StringArray& list, int16_t first, int16_t last);

}  // namespace sslog
