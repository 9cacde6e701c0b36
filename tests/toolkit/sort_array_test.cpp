/*
 * Checks SortArray against fixed lists and against a second, separately written ordering. A test
 * wraps strings in a StringArray, and the fixture's sort() turns a range and a ReferenceOrder into
 * the numbered toolkit parameters and returns the result code. ReferenceOrder also serves as the
 * comparison for the standard library's sort, so random input can be checked without a list of
 * expected results. Further tests cover index bounds, refused calls and input shapes that are hard
 * on a partitioning sort.
 */
#include "toolkit/sort_array.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "section_lists.h"

namespace sslog {
namespace {

using test::kSectionsAsListed;
using test::kSectionsSorted;

// The order the sort promises, written out independently: the key cut from each string,
// letters folded when asked, bytes compared unsigned, a shorter key first on a tie.
struct ReferenceOrder {
  // Both 0 and 1 mean the first character, as key() raises anything lower to 1.
  int start = 1;   // 1-based
  int length = 0;  // 0: to the end
  bool foldCase = true;
  bool descending = false;

  std::string key(const std::string& s) const {
    const auto from = static_cast<size_t>(std::max(start, 1) - 1);
    // The test for the size is needed because substr throws when the start lies beyond the end; a
    // string too short for the key gets an empty key instead.
    std::string k = from < s.size() ? s.substr(from) : std::string{};
    // Only shortens: without the size test, resize would pad a short key with zero bytes, and it
    // would no longer compare as a shorter key.
    if (length > 0 && k.size() > static_cast<size_t>(length)) k.resize(static_cast<size_t>(length));
    if (foldCase) {
      for (char& c : k) {
        // Only a to z move, so 'z' (7Ah) becomes 'Z' (5Ah). Bytes from 80h up fail the test
        // whether char is signed or not, and the result doesn't hang on the locale.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      }
    }
    return k;
  }
  bool ascending(const std::string& a, const std::string& b) const {
    const std::string x = key(a);
    const std::string y = key(b);
    // The casts are needed where char is signed: 80h would count as -128 and come before every
    // letter. When one key is the start of the other, lexicographical_compare puts the shorter
    // first, "ON" before "ONE".
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
      return static_cast<uint8_t>(p) < static_cast<uint8_t>(q);
    });
  }
  bool operator()(const std::string& a, const std::string& b) const {
    // Descending swaps the arguments instead of negating the result. Negated, two equal keys would
    // each come before the other, which the standard sorts don't allow in a comparison.
    return descending ? ascending(b, a) : ascending(a, b);
  }
};

class SortArrayTest : public ::testing::Test {
 protected:
  SortArrayTest() {
    headlessMachine(m, b);
    ToolkitAttach(tk, m);
  }

  // Sorts elements first..last of the array with the key and order given.
  int sort(StringArray& array, int first, int last, const ReferenceOrder& order = {}) {
    // The parameters are 16-bit, so indexes have to stay within 32767; the largest used here is
    // 19999. p belongs to the fixture and keeps its values between calls, and Param3 isn't set
    // here, so a test can set it beforehand.
    p.Param1 = static_cast<int16_t>(first);
    p.LastIndex = static_cast<int16_t>(last);
    p.Param2 = static_cast<int16_t>(order.start);
    p.Length = static_cast<int16_t>(order.length);
    // The sense is reversed: folding on means CaseSensitive 0.
    p.CaseSensitive = order.foldCase ? 0 : 1;
    p.Param4 = order.descending ? 1 : 0;
    return SortArray(tk, array, p);
  }

  // lowerBound is the index that names items[0], so element i is items[i - lowerBound]. The number
  // of dimensions stays at its default unless a test changes it.
  static StringArray arrayOf(std::vector<std::string> items, int lowerBound = 0) {
    StringArray a;
    a.items = std::move(items);
    a.lowerBound = lowerBound;
    return a;
  }

  HeadlessBackend b;
  Machine m;
  Toolkit tk;
  ToolkitParams p;
};

// Gives the position of the first match, or the size of the list when the string isn't there.
size_t indexOf(const std::vector<std::string>& items, const std::string& s) {
  return static_cast<size_t>(std::find(items.begin(), items.end(), s) - items.begin());
}

TEST_F(SortArrayTest, SectionListComesOutInAlphabeticalOrder) {
  StringArray a = arrayOf(kSectionsAsListed);
  const int last = static_cast<int>(kSectionsAsListed.size()) - 1;
  // A value the sort doesn't return in these tests, so the 0 checked below must have been written
  // by the call.
  tk.ToolkitError = 99;
  EXPECT_EQ(sort(a, 0, last), 0);
  EXPECT_EQ(tk.ToolkitError, 0);

  // Guards the second half, where the range 0 to 77 is written out and fits only a list of 77
  // entries.
  ASSERT_EQ(kSectionsAsListed.size(), 77u);
  EXPECT_EQ(a.items, kSectionsSorted);
  EXPECT_LT(indexOf(a.items, "AB"), indexOf(a.items, "AK"));
  // "LA" is the start of "LAX" and must come directly before it, while "MAR" precedes "MB" on its
  // second letter.
  EXPECT_EQ(indexOf(a.items, "LA") + 1, indexOf(a.items, "LAX"));
  EXPECT_EQ(indexOf(a.items, "MAR") + 1, indexOf(a.items, "MB"));

  // As the program holds it: an unused empty element 0 before entries 1..77, the whole
  // array sorted with the settings of the start-up. The empty string stays first.
  std::vector<std::string> withZero = {""};
  withZero.insert(withZero.end(), kSectionsAsListed.begin(), kSectionsAsListed.end());
  StringArray table = arrayOf(withZero);
  // sort() leaves this field alone, so the value reaches SortArray along with the range and the
  // key settings.
  p.Param3 = 2;
  EXPECT_EQ(sort(table, 0, 77), 0);
  EXPECT_EQ(table.items.front(), "");
  EXPECT_EQ(std::vector<std::string>(table.items.begin() + 1, table.items.end()), kSectionsSorted);
}

struct OrderCase {
  std::string name;
  std::vector<std::string> items;
  ReferenceOrder order;
  std::vector<std::string> sorted;
  // GoogleTest finds this by its name and prints the case's name in messages instead of the bytes
  // of the struct.
  friend void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }
};

class SortArrayOrder : public SortArrayTest, public ::testing::WithParamInterface<OrderCase> {};

// The strings themselves are compared, not only their keys. That works because the keys within
// each case differ, apart from KeyLengthCutsTheComparison, where both are "AB" and the two strings
// must stay as they were.
TEST_P(SortArrayOrder, SortsByTheKeyAndOrderAsked) {
  const OrderCase& c = GetParam();
  StringArray a = arrayOf(c.items);
  EXPECT_EQ(sort(a, 0, static_cast<int>(c.items.size()) - 1, c.order), 0);
  EXPECT_EQ(a.items, c.sorted);
}

const ReferenceOrder kFolded{};
// The fields in order are key start, key length, case folding and descending.
const ReferenceOrder kExactCase{1, 0, false, false};

// Each case name becomes part of a test name, so names must be unique and hold only letters,
// digits and underscores. In KeyFromAColumn the key is four characters from column 7, so "W1AW
// 0003 CT" sorts by "0003". In KeyPastTheEndIsEmptyAndSortsFirst the key starts at column 4: "ZZ"
// has nothing there and goes ahead of "AAAA" with key "A" and "MMMB" with key "B".
INSTANTIATE_TEST_SUITE_P(
    SortArray, SortArrayOrder,
    ::testing::Values(
        OrderCase{"LowerCaseSortsWithItsUpperCaseForm",
                  {"MB", "mar", "LAX", "ak", "AB", "la"},
                  kFolded,
                  {"AB", "ak", "la", "LAX", "mar", "MB"}},
        OrderCase{"CaseSensitiveSortsByCode",
                  {"MB", "mar", "LAX", "ak", "AB", "la"},
                  kExactCase,
                  {"AB", "LAX", "MB", "ak", "la", "mar"}},
        // '_' lies between 'Z' and 'a': folded, 'a' counts as 'A' and comes before it.
        OrderCase{"FoldingMovesOnlyLetters",
                  {"_x", "a", "Z", "[", "1"},
                  kFolded,
                  {"1", "a", "Z", "[", "_x"}},
        // Folded to upper case, z (7Ah) counts as Z (5Ah) and comes before [ (5Bh); folded
        // to lower case or left alone it would come after.
        OrderCase{"TheLastLetterFoldsToo",
                  {"[", "z", "`", "y", "Z1"},
                  kFolded,
                  {"y", "z", "Z1", "[", "`"}},
        OrderCase{"ExactCaseKeepsTheCodeOrderOfPunctuation",
                  {"_x", "a", "Z", "[", "1"},
                  kExactCase,
                  {"1", "Z", "[", "_x", "a"}},
        OrderCase{"HighBytesSortAfterLetters",
                  {"\xE9t\xE9", "zulu", "Alpha", "\x80"},
                  kFolded,
                  {"Alpha", "zulu", "\x80", "\xE9t\xE9"}},
        OrderCase{"ShorterKeyFirstOnACommonPart",
                  {"ONS", "ON", "O", "ONE", ""},
                  kFolded,
                  {"", "O", "ON", "ONE", "ONS"}},
        OrderCase{"Descending",
                  {"MB", "mar", "LAX", "ak", "AB", "la"},
                  ReferenceOrder{1, 0, true, true},
                  {"MB", "mar", "LAX", "la", "ak", "AB"}},
        OrderCase{"KeyFromAColumn",
                  {"W1AW  0003 CT", "K2XX  0001 NNY", "N3YY  0012 EPA", "AA4Z  0002 GA"},
                  ReferenceOrder{7, 4, true, false},
                  {"K2XX  0001 NNY", "AA4Z  0002 GA", "W1AW  0003 CT", "N3YY  0012 EPA"}},
        OrderCase{"KeyToTheEndOfTheString",
                  {"1 zz", "2 ab", "3 Ac", "4 a"},
                  ReferenceOrder{3, 0, true, false},
                  {"4 a", "2 ab", "3 Ac", "1 zz"}},
        OrderCase{"KeyStartZeroIsTheFirstCharacter",
                  {"b2", "a3", "c1"},
                  ReferenceOrder{0, 0, true, false},
                  {"a3", "b2", "c1"}},
        OrderCase{"KeyPastTheEndIsEmptyAndSortsFirst",
                  {"AAAA", "ZZ", "MMMB"},
                  ReferenceOrder{4, 0, true, false},
                  {"ZZ", "AAAA", "MMMB"}},
        OrderCase{"DescendingByAColumn",
                  {"x 10", "y 30", "z 20"},
                  ReferenceOrder{3, 2, true, true},
                  {"y 30", "z 20", "x 10"}},
        // Two elements take one comparison, and keys that tie are not exchanged.
        OrderCase{"KeyLengthCutsTheComparison",
                  {"ABZ", "ABA"},
                  ReferenceOrder{1, 2, true, false},
                  {"ABZ", "ABA"}},
        OrderCase{"TwoOutOfOrder", {"ABZ", "ABA"}, kFolded, {"ABA", "ABZ"}}),
    [](const ::testing::TestParamInfo<OrderCase>& test) { return test.param.name; });

TEST_F(SortArrayTest, LowerBoundNamesTheFirstElementAndTheRangeIsClampedToTheArray) {
  StringArray a = arrayOf({"E", "D", "C", "B", "A"}, 1);
  EXPECT_EQ(sort(a, 0, 100), 0);  // 0 lies below the bound, 100 past the end
  EXPECT_EQ(a.items, (std::vector<std::string>{"A", "B", "C", "D", "E"}));

  // With bound -2 the five strings are elements -2 to 2, so a negative index is a valid one and
  // must not be raised to 0.
  StringArray negative = arrayOf({"E", "D", "C", "B", "A"}, -2);
  EXPECT_EQ(sort(negative, -2, 2), 0);
  EXPECT_EQ(negative.items, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
}

TEST_F(SortArrayTest, SubRangeLeavesTheElementsOutsideItAlone) {
  StringArray a = arrayOf({"Z", "Y", "X", "W", "V", "U"}, 1);
  EXPECT_EQ(sort(a, 2, 5), 0);  // elements 2..5 are items 1..4
  EXPECT_EQ(a.items, (std::vector<std::string>{"Z", "V", "W", "X", "Y", "U"}));

  StringArray b0 = arrayOf({"Z", "Y", "X", "W", "V", "U"}, 0);
  // Elements 3 to 5 turn from W, V, U into U, V, W. The next call sorts only the first two and has
  // to leave that earlier result as it is.
  EXPECT_EQ(sort(b0, 3, 5), 0);
  EXPECT_EQ(b0.items, (std::vector<std::string>{"Z", "Y", "X", "U", "V", "W"}));
  EXPECT_EQ(sort(b0, 0, 1), 0);
  EXPECT_EQ(b0.items, (std::vector<std::string>{"Y", "Z", "X", "U", "V", "W"}));
}

struct ErrorCase {
  std::string name;
  int lowerBound;
  int dimensions;
  int first, last;
  int result;
  friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

class SortArrayErrors : public SortArrayTest, public ::testing::WithParamInterface<ErrorCase> {};

// The strings start in falling order, so any sorting of two or more of them would show. The error
// field must match the returned code, also when that is 0 and nothing needed doing.
TEST_P(SortArrayErrors, RefusesOrSkipsWithoutTouchingTheArray) {
  const ErrorCase& c = GetParam();
  StringArray a = arrayOf({"C", "B", "A"}, c.lowerBound);
  a.dimensions = c.dimensions;
  tk.ToolkitError = 99;
  EXPECT_EQ(sort(a, c.first, c.last), c.result);
  EXPECT_EQ(tk.ToolkitError, c.result);
  EXPECT_EQ(a.items, (std::vector<std::string>{"C", "B", "A"}));
}

// -3 answers an array that hasn't exactly one dimension, -4 a range with nothing in it once
// clamped. With bound 5 the three strings are elements 5 to 7, so 0 to 4 misses them all. With
// bound 1 the range 3 to 20 shrinks to element 3 alone, which is no error and gives 0.
INSTANTIATE_TEST_SUITE_P(
    SortArray, SortArrayErrors,
    ::testing::Values(
        ErrorCase{"TwoDimensions", 0, 2, 0, 2, -3}, ErrorCase{"NoDimensions", 0, 0, 0, 2, -3},
        ErrorCase{"FirstAfterLast", 0, 1, 2, 1, -4}, ErrorCase{"RangePastTheEnd", 0, 1, 3, 10, -4},
        ErrorCase{"RangeBeforeTheBound", 5, 1, 0, 4, -4}, ErrorCase{"OneElement", 0, 1, 1, 1, 0},
        ErrorCase{"OneElementLeftAfterClamping", 1, 1, 3, 20, 0}),
    [](const ::testing::TestParamInfo<ErrorCase>& test) { return test.param.name; });

TEST_F(SortArrayTest, EmptyArrayHasNoRange) {
  StringArray a;
  // The code is -4 and not -3, so a default StringArray passes the dimension check and fails on
  // its range.
  EXPECT_EQ(sort(a, 0, 0), -4);
  EXPECT_EQ(tk.ToolkitError, -4);
}

// Thousands of short strings from a small alphabet, so that keys repeat and many tie.
std::vector<std::string> randomStrings(size_t count, uint32_t seed) {
  // Letters in both cases make keys that tie only when folded; '_' and the bytes 80h and FFh test
  // the order outside the letters.
  static const std::string kAlphabet = "ABCabc019 _\x80\xFF";
  std::mt19937 rng(seed);
  // Length 0 is included, so about one string in seven is empty. The seed fixes the list for a
  // given standard library, though another library may draw other strings from it.
  std::uniform_int_distribution<size_t> length(0, 6);
  std::uniform_int_distribution<size_t> pick(0, kAlphabet.size() - 1);
  std::vector<std::string> out(count);
  for (std::string& s : out) {
    s.resize(length(rng));
    for (char& c : s) c = kAlphabet[pick(rng)];
  }
  return out;
}

std::vector<std::string> keysOf(const std::vector<std::string>& items, const ReferenceOrder& o) {
  std::vector<std::string> keys;
  for (const std::string& s : items) keys.push_back(o.key(s));
  return keys;
}

struct RandomCase {
  std::string name;
  ReferenceOrder order;
  friend void PrintTo(const RandomCase& c, std::ostream* os) { *os << c.name; }
};

class SortArrayRandom : public SortArrayTest, public ::testing::WithParamInterface<RandomCase> {};

// Elements with equal keys may end in any order, so the keys are compared with the
// standard sort's and the strings only as a whole set.
TEST_P(SortArrayRandom, AgreesWithTheStandardSortUnderTheSameOrder) {
  const ReferenceOrder& order = GetParam().order;
  // The short lists try ranges with barely enough elements to partition, the long one many ties.
  // The count is also the seed, so each list is its own.
  for (const size_t count : {3u, 4u, 5u, 17u, 5000u}) {
    const std::vector<std::string> input = randomStrings(count, static_cast<uint32_t>(count));
    StringArray a = arrayOf(input, 1);
    ASSERT_EQ(sort(a, 1, static_cast<int>(count), order), 0);
    std::vector<std::string> expected = input;
    std::stable_sort(expected.begin(), expected.end(), order);
    EXPECT_EQ(keysOf(a.items, order), keysOf(expected, order)) << count << " strings";
    // Equal keys alone would not notice "ab" replaced by a second "AB" when folding; this check
    // makes sure that the strings are the ones put in.
    EXPECT_TRUE(std::is_permutation(a.items.begin(), a.items.end(), input.begin()));
  }
}

// KeyInTheMiddle takes characters 2 to 4, so strings of length 0 and 1 all have an empty key and
// tie.
INSTANTIATE_TEST_SUITE_P(
    SortArray, SortArrayRandom,
    ::testing::Values(RandomCase{"Folded", kFolded}, RandomCase{"ExactCase", kExactCase},
                      RandomCase{"Descending", ReferenceOrder{1, 0, true, true}},
                      RandomCase{"ExactCaseDescending", ReferenceOrder{1, 0, false, true}},
                      RandomCase{"KeyInTheMiddle", ReferenceOrder{2, 3, true, false}}),
    [](const ::testing::TestParamInfo<RandomCase>& test) { return test.param.name; });

// Shapes that drive a careless partition out of its range or into deep recursion.
TEST_F(SortArrayTest, SortedReversedEqualAndOrganPipeInputsSortFully) {
  const int n = 20000;
  auto number = [](int i) {
    std::string s = std::to_string(i);
    // Zeros in front make text order agree with number order: 42 becomes "000042". A number of
    // more than six digits would make the subtraction wrap round.
    return std::string(6 - s.size(), '0') + s;
  };
  std::vector<std::vector<std::string>> shapes(4);
  for (int i = 0; i < n; ++i) {
    shapes[0].push_back(number(i));
    shapes[1].push_back(number(n - i));
    shapes[2].push_back("SAME");
    // Rises from 0 to 9999, then falls from 10000 to 1, so most values occur twice, far apart.
    shapes[3].push_back(number(i < n / 2 ? i : n - i));
  }
  for (const auto& shape : shapes) {
    StringArray a = arrayOf(shape);
    ASSERT_EQ(sort(a, 0, n - 1), 0);
    std::vector<std::string> expected = shape;
    // Plain string comparison is enough here: the strings hold only digits or are all "SAME", so
    // folding changes nothing. Strings that tie are identical, so whole lists can be compared.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(a.items, expected);
  }
}

}  // namespace
}  // namespace sslog
