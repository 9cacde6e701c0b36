#pragma once
// The section table as the logger holds it, apart from the functions that build and test
// it, so that what holds it (Logger) needs nothing of them.
#include <cstdint>

#include "toolkit/sort_array.h"

namespace sslog {

// Element 0 is an empty string no one uses; elements 1..count hold the abbreviations in
// ascending order once buildSectionTable has run.
struct SectionTable {
  StringArray names;
  int16_t count = 0;
};

}  // namespace sslog
