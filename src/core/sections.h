#pragma once
// The contest's section table as the logger holds it, apart from what fills and reads it
// (section_table.h), so that the logger's state can hold the table while those functions
// take the logger.
#include <cstdint>

#include "toolkit/sort_array.h"

namespace sslog {

// Element 0 is an empty string no one uses; elements 1..count hold the abbreviations in
// ascending order once buildSectionTable has run.
struct SectionTable {
  StringArray names;
  int16_t count = 0;
};

constexpr int kSectionCount = 77;         // the original rules'
constexpr int kCurrentSectionCount = 85;  // today's

}  // namespace sslog
