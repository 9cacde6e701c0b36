#include "toolkit/sort_array.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sslog {
namespace {

constexpr int kDone = 0;
constexpr int kNotOneDimension = -3;
constexpr int kEmptyRange = -4;

// Where the key lies in each string and how keys compare.
struct KeyOrder {
  size_t start = 0;   // 0-based
  size_t length = 0;  // 0: to the end of the string
  bool foldCase = true;
  bool descending = false;
};

KeyOrder keyOrderOf(const ToolkitParams& p) {
  KeyOrder order;
  order.start = p.Param2 > 1 ? static_cast<size_t>(p.Param2 - 1) : 0;
  order.length = p.Length > 0 ? static_cast<size_t>(p.Length) : 0;
  order.foldCase = p.CaseSensitive == 0;
  order.descending = p.Param4 != 0;
  return order;
}

std::string_view keyOf(const std::string& s, const KeyOrder& order) {
  if (order.start >= s.size()) return {};
  const std::string_view rest = std::string_view(s).substr(order.start);
  return order.length == 0 ? rest : rest.substr(0, order.length);
}

unsigned byteOf(char c, bool foldCase) {
  const auto b = static_cast<unsigned char>(c);
  return foldCase && b >= 'a' && b <= 'z' ? b - ('a' - 'A') : b;
}

// Negative, zero or positive as a's key sorts before, with or after b's, ascending.
int compareKeys(std::string_view a, std::string_view b, bool foldCase) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const unsigned x = byteOf(a[i], foldCase);
    const unsigned y = byteOf(b[i], foldCase);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool before(const std::string& a, const std::string& b, const KeyOrder& order) {
  const int c = compareKeys(keyOf(a, order), keyOf(b, order), order.foldCase);
  return order.descending ? c > 0 : c < 0;
}

using Index = std::ptrdiff_t;

struct Range {
  Index first, last;  // inclusive indexes into items; empty when last < first
  Index size() const { return last - first + 1; }
};

// Partitions around the middle element, parked at the front so that no swap moves it
// while the others are compared with it; returns where it ends up. Both scans stop on
// equal keys, so a run of equal keys still splits near its middle. Needs three elements.
Index partition(std::vector<std::string>& a, Range r, const KeyOrder& order) {
  std::swap(a[r.first], a[r.first + (r.last - r.first) / 2]);
  const std::string& pivot = a[r.first];
  Index i = r.first;
  Index j = r.last + 1;
  for (;;) {
    while (before(a[++i], pivot, order)) {
      if (i == r.last) break;
    }
    while (before(pivot, a[--j], order)) {  // the pivot itself stops this scan
    }
    if (i >= j) break;
    std::swap(a[i], a[j]);
  }
  std::swap(a[r.first], a[j]);
  return j;
}

// Quicksort without recursion. The smaller part is sorted first and the larger waits on
// the stack, so each range waiting there came from a range inside the smaller half of the
// one below it: the depth stays under log2 of the count. The parameter block's 16-bit
// indexes allow at most 65536 elements, 16 slots; the stack has twice that.
void quicksort(std::vector<std::string>& a, Range r, const KeyOrder& order) {
  std::array<Range, 32> waiting{};
  size_t depth = 0;
  for (;;) {
    while (r.size() > 2) {
      const Index mid = partition(a, r, order);
      Range low{r.first, mid - 1};
      Range high{mid + 1, r.last};
      if (low.size() > high.size()) std::swap(low, high);
      if (high.size() > 1) waiting[depth++] = high;
      r = low;
    }
    if (r.size() == 2 && before(a[r.last], a[r.first], order)) std::swap(a[r.first], a[r.last]);
    if (depth == 0) return;
    r = waiting[--depth];
  }
}

int finish(Toolkit& tk, int result) {
  tk.ToolkitError = static_cast<int16_t>(result);
  return result;
}

// Elements from..to (kept inside the array) sorted by the key: 0, -3 or -4.
int sortRange(StringArray& array, int64_t from, int64_t to, const KeyOrder& order) {
  if (array.dimensions != 1) return kNotOneDimension;
  const int64_t upper = int64_t{array.lowerBound} + static_cast<int64_t>(array.items.size()) - 1;
  const int64_t first = std::max<int64_t>(from, array.lowerBound);
  const int64_t last = std::min<int64_t>(to, upper);
  if (first > last) return kEmptyRange;
  const Range r{static_cast<Index>(first - array.lowerBound),
                static_cast<Index>(last - array.lowerBound)};
  quicksort(array.items, r, order);
  return kDone;
}

}  // namespace

int SortArray(Toolkit& tk, StringArray& array, ToolkitParams& p) {
  return finish(tk, sortRange(array, p.Param1, p.LastIndex, keyOrderOf(p)));
}

int sortStrings(StringArray& array, int64_t first, int64_t last, bool caseSensitive) {
  KeyOrder order;
  order.foldCase = !caseSensitive;
  return sortRange(array, first, last, order);
}

}  // namespace sslog
