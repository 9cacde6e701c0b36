#pragma once
// The contest's 77 sections: the table built at start-up and the test of a typed section.
#include <cstdint>
#include <string>

#include "toolkit/sort_array.h"

namespace sslog {

struct Logger;

// Element 0 is an empty string no one uses; elements 1..77 hold the abbreviations in
// ascending order once buildSectionTable has run.
struct SectionTable {
  StringArray names;
};

constexpr int kSectionCount = 77;

// Fills the table from the built-in lists and sorts it.
void buildSectionTable(Logger& lg);

// True when the text, upper-cased and without blanks at either end, is one of the 77.
bool isValidSection(const Logger& lg, const std::string& section);

// Sorts elements first..last of a section list ascending, whole strings, letters without
// case. The sort cannot fail on a list of sections; if it ever does, the program cannot
// trust its multipliers, so it rings the bell, shows the code and stops.
void sortSectionList(Logger& lg, StringArray& list, int16_t first, int16_t last);

}  // namespace sslog
