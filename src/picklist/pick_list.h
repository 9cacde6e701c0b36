#pragma once
// The pick-list box: a framed list of lines in newspaper columns, browsed with the keys
// and the mouse, optionally marked, ended by a key the caller names, a click or a right
// click. The chosen line and the ending event come back in the parameter block.
#include <cstdint>
#include <string>
#include <vector>

#include "picklist/pick_layer.h"

namespace sslog {

// An array with the bounds its owner declared: element i is items[i - lowerBound]. The box
// compares upper bounds to tell whether the marks and values belong to the lines.
template <typename T>
struct BoundedArray {
  std::vector<T> items;
  int lowerBound = 1;
  int upperBound() const { return lowerBound + static_cast<int>(items.size()) - 1; }
  T& operator()(int i) { return items[static_cast<size_t>(i - lowerBound)]; }
  const T& operator()(int i) const { return items[static_cast<size_t>(i - lowerBound)]; }
};
using ListLines = BoundedArray<std::string>;
using ListWords = BoundedArray<int16_t>;

// Runs the box on Row..BottomRow x Column..RightColumn until it ends; ListItem is then the
// current line (from 1) and ScanCode, AsciiCode the ending event. The lines end at the
// first empty one. A list unchanged since the last call (ListSignature) on a box still on
// screen goes on where it stopped without drawing anew.
void PickList(PickLayer& pl, ToolkitParams& p, ListLines& items, ListWords& marks,
              const ListLines& exitKeys, const ListWords& values);

}  // namespace sslog
