#pragma once
// Sorting a string array in place by a key within each string.
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/toolkit.h"

namespace sslog {

// A BASIC string array: element i, for i from lowerBound, is items[i - lowerBound].
struct StringArray {
  std::vector<std::string> items;
  int lowerBound = 0;
  int dimensions = 1;
};

// Sorts elements Param1..LastIndex (kept inside the array) by the key of at most Length
// characters (0: the rest) from character Param2; CaseSensitive 0 folds a..z to A..Z,
// Param4 nonzero sorts descending. Returns and sets as the error word 0, -3 when the
// array is not one-dimensional, -4 when the range holds no element.
int SortArray(Toolkit& tk, StringArray& array, ToolkitParams& p);

// The same sort of elements first..last by whole strings, ascending, letters a..z folded
// unless `caseSensitive`, for state that has no toolkit behind it (the contact log's
// worked sections). The same results, and nothing else is set.
int sortStrings(StringArray& array, int64_t first, int64_t last, bool caseSensitive = false);

}  // namespace sslog
