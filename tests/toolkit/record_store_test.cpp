// The paged arrays behind the contact store: handles, element numbers, the template of
// elements never written, and the search.
#include "toolkit/record_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/headless/headless.h"

namespace sslog {
namespace {

constexpr int kSize = 49;

// A record of 49 bytes: `text` at `at` (0-based), blanks elsewhere.
std::string record(const std::string& text, size_t at = 4) {
  std::string r(kSize, ' ');
  r.replace(at, text.size(), text);
  return r;
}

class RecordStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headlessMachine(m, b);
    ToolkitAttach(tk, m);
  }
  // An array of `count` elements in expanded memory; blank elements unless a template
  // is given.
  int16_t create(int32_t count, int size = kSize, int16_t kind = -1, std::string templ = "") {
    p.Param1 = static_cast<int16_t>(size);
    p.Param2 = kind;
    p.ListSignature = count;
    templ.resize(static_cast<size_t>(size), ' ');
    return StoreCreate(tk, templ.data(), p);
  }
  int put(int16_t h, int32_t n, const std::string& r) { return StorePut(tk, h, n, r.data()); }
  std::string get(int16_t h, int32_t n, int* result = nullptr) {
    std::string r(kSize, '?');
    const int got = StoreGet(tk, h, n, r.data());
    if (result != nullptr) *result = got;
    return r;
  }
  int32_t find(int16_t h, const std::string& key, int32_t first, int32_t last, int pos = 5,
               int len = 10) {
    p.ArrayHandle = h;
    p.ListSignature = first;
    p.LastElement = last;
    p.Param2 = static_cast<int16_t>(pos);
    p.Length = static_cast<int16_t>(len);
    p.Param3 = 2;
    p.CaseSensitive = 0;
    return findRecord(tk, key.data(), p);
  }

  HeadlessBackend b;
  Machine m;
  Toolkit tk;
  ToolkitParams p;
};

TEST_F(RecordStoreTest, PutAndGetCoverElementsZeroToCapacityLessOne) {
  const int16_t h = create(1000);
  ASSERT_GT(h, 0);
  struct Case {
    int32_t n;
    int result;
  };
  const Case cases[] = {{0, 0},   {1, 0},     {333, 0}, {334, 0},
                        {999, 0}, {1000, -2}, {-1, -2}, {2147483647, -2}};
  for (const Case& c : cases) {
    const std::string r = record("N" + std::to_string(c.n));
    EXPECT_EQ(put(h, c.n, r), c.result) << c.n;
    EXPECT_EQ(tk.ToolkitError, c.result) << c.n;
    int got = 99;
    const std::string back = get(h, c.n, &got);
    EXPECT_EQ(got, c.result) << c.n;
    // A failed get leaves the buffer as it was.
    EXPECT_EQ(back, c.result == 0 ? r : std::string(kSize, '?')) << c.n;
  }
}

TEST_F(RecordStoreTest, AnElementNeverWrittenReadsAsTheTemplate) {
  const std::string templ = record("TEMPLATE", 0);
  const int16_t h = create(999999, kSize, -1, templ);
  ASSERT_GT(h, 0);
  // Writing one element of a page leaves its neighbours as the template.
  ASSERT_EQ(put(h, 500, record("K1ABC")), 0);
  EXPECT_EQ(get(h, 499), templ);
  EXPECT_EQ(get(h, 501), templ);
  EXPECT_EQ(get(h, 999998), templ);
  EXPECT_EQ(get(h, 500), record("K1ABC"));
}

TEST_F(RecordStoreTest, InvalidHandlesAreRefused) {
  const int16_t h = create(10);
  ASSERT_GT(h, 0);
  for (int16_t bad : {int16_t{0}, int16_t{-1}, int16_t(h + 1), int16_t{10}, int16_t{32767}}) {
    EXPECT_EQ(put(bad, 1, record("X")), -1) << bad;
    int got = 0;
    get(bad, 1, &got);
    EXPECT_EQ(got, -1) << bad;
    EXPECT_EQ(find(bad, record("X"), 0, 9), -1) << bad;
  }
  EXPECT_EQ(StoreRelease(tk, h), 0);
  // A released handle is no longer valid.
  EXPECT_EQ(put(h, 1, record("X")), -1);
  EXPECT_EQ(StoreRelease(tk, h), -1);
}

TEST_F(RecordStoreTest, CreateRefusesWhatItCannotHold) {
  struct Case {
    int32_t count;
    int size;
    int16_t kind;
    int16_t result;
  };
  const Case cases[] = {
      {100, 32769, -1, -2},    // element too large
      {100, 49, 0, -2},        // storage kind 0
      {-328, 49, -1, -1},      // the count of a store sized from no memory
      {0, 49, -1, -1},         // nothing to hold
      {43826197, 49, -1, -1},  // 2147483653 bytes: beyond 32 bits
  };
  // The largest array whose bytes fit in 32 bits, in conventional memory: memory is only
  // taken as elements are written, so it is created at once.
  const int16_t largest = create(43826196, 49, 1);
  EXPECT_GT(largest, 0);
  EXPECT_EQ(StoreRelease(tk, largest), 0);
  for (const Case& c : cases) {
    EXPECT_EQ(create(c.count, c.size, c.kind), c.result) << c.count << " x " << c.size;
    EXPECT_EQ(tk.ToolkitError, c.result);
  }
  // Nothing was kept by the failures: nine stores still fit, a tenth does not.
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(create(10), i);
  EXPECT_EQ(create(10), -4);
  EXPECT_EQ(StoreRelease(tk, 4), 0);
  EXPECT_EQ(create(10), 4);  // the freed slot serves again
}

TEST_F(RecordStoreTest, FindReturnsTheFirstMatchIgnoringTheCaseOfLetters) {
  const int16_t h = create(2000);
  ASSERT_GT(h, 0);
  put(h, 3, record("W1AW"));
  put(h, 7, record("k1abc/3"));
  put(h, 900, record("K1ABC/3"));
  put(h, 1500, record("VE3XYZ"));
  struct Case {
    const char* call;
    int32_t first, last;
    int32_t found;
  };
  const Case cases[] = {
      {"K1ABC/3", 0, 1999, 7},    // lower case stored, upper case asked
      {"w1aw", 0, 1999, 3},       // and the other way round
      {"K1ABC/3", 8, 1999, 900},  // the search starts at `first`
      {"K1ABC/3", 8, 899, -2},    // and ends at `last`, inclusive
      {"VE3XYZ", 1500, 1500, 1500},
      {"VE3XYZ", 0, 5000, 1500},  // a last beyond the store stops at its end
      {"N0NE", 0, 1999, -2},
      {"W1AW", 10, 5, -2},      // an empty range
      {"K1ABC/", 0, 1999, -2},  // a shorter call is another call: the blank differs
  };
  for (const Case& c : cases) {
    EXPECT_EQ(find(h, record(c.call), c.first, c.last), c.found) << c.call;
  }
  // Only letters fold: '/' and digits must match exactly.
  EXPECT_EQ(find(h, record("K1ABC?3"), 0, 1999), -2);
  // Blank elements match a blank key: element 0, the template, comes first.
  EXPECT_EQ(find(h, record(""), 0, 1999), 0);
  EXPECT_EQ(find(h, record(""), 1, 1999), 1);
  // In a page never written (elements 1670..1999) the first element in range matches.
  EXPECT_EQ(find(h, record(""), 1700, 1999), 1700);
  // Another field: the band at position 1, length 4.
  put(h, 1200, record("160M", 0));
  EXPECT_EQ(find(h, record("160m", 0), 0, 1999, 1, 4), 1200);
}

TEST_F(RecordStoreTest, FindWithCaseSensitivityComparesBytes) {
  const int16_t h = create(10);
  put(h, 2, record("k1abc"));
  p.CaseSensitive = 1;
  p.ArrayHandle = h;
  p.ListSignature = 0;
  p.LastElement = 9;
  p.Param2 = 5;
  p.Length = 10;
  const std::string key = record("K1ABC");
  EXPECT_EQ(findRecord(tk, key.data(), p), -2);
  const std::string same = record("k1abc");
  EXPECT_EQ(findRecord(tk, same.data(), p), 2);
}

// A block read from a file before the store existed becomes its memory: the bytes stay
// where they were, element 0 and the rest of the last page read as the template, pages
// past it are untouched, and a block too small or a count past the array is refused.
TEST_F(RecordStoreTest, AdoptingABlockKeepsItsElementsAndGivesTheRestTheTemplate) {
  const std::string templ = record("TEMPLATE", 0);
  const int16_t h = create(2000, kSize, -1, templ);
  ASSERT_GT(h, 0);
  MemoryBlock small;
  ASSERT_TRUE(memoryReserve(1999 * kSize, small));
  EXPECT_EQ(StoreAdopt(tk, h, small, 10), -2);
  EXPECT_NE(small.base, nullptr);  // still the caller's
  MemoryBlock block;
  ASSERT_TRUE(memoryReserve(2000 * kSize, block));
  EXPECT_EQ(StoreAdopt(tk, h, block, 2000), -2);
  EXPECT_EQ(StoreAdopt(tk, int16_t(h + 1), block, 10), -1);
  // Elements 0 and 401.. hold junk that must not show; 1..400 the file's records.
  std::memset(block.base, '#', 2000 * kSize);
  for (int n = 1; n <= 400; ++n) {
    const std::string r = record("R" + std::to_string(n));
    std::memcpy(block.base + n * kSize, r.data(), kSize);
  }
  ASSERT_EQ(StoreAdopt(tk, h, block, 400), 0);
  EXPECT_EQ(block.base, nullptr);
  for (int n : {1, 333, 334, 400}) EXPECT_EQ(get(h, n), record("R" + std::to_string(n))) << n;
  for (int n : {0, 401, 667, 668, 1999}) EXPECT_EQ(get(h, n), templ) << n;
  EXPECT_EQ(find(h, record("R400"), 0, 1999), 400);
  EXPECT_EQ(find(h, record("TEMPLATE", 0), 1, 1999), 401);
}

// In place: a change through the pointer is the element's own, and pages never written
// are made ready first, so they hold the template and not zeros.
TEST_F(RecordStoreTest, ElementsInPlaceAreTheStoresOwn) {
  const std::string templ = record("TEMPLATE", 0);
  const int16_t h = create(2000, kSize, -1, templ);
  ASSERT_GT(h, 0);
  ASSERT_EQ(put(h, 5, record("FIVE")), 0);
  uint8_t* elements = nullptr;
  ASSERT_EQ(StoreElements(tk, h, 5, 700, elements), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(elements), kSize), record("FIVE"));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(elements) + 699 * kSize, kSize), templ);
  elements[699 * kSize] = 'X';
  EXPECT_EQ(get(h, 704)[0], 'X');
  EXPECT_EQ(StoreElements(tk, h, 1990, 11, elements), -2);
  EXPECT_EQ(StoreElements(tk, int16_t(h + 1), 1, 5, elements), -1);
}

TEST_F(RecordStoreTest, TheToolkitsCleanUpFreesEveryStore) {
  const int16_t h = create(10);
  ASSERT_GT(h, 0);
  ASSERT_EQ(put(h, 1, record("X")), 0);
  for (auto it = m.exitHandlers.rbegin(); it != m.exitHandlers.rend(); ++it) (*it)();
  EXPECT_EQ(put(h, 1, record("X")), -1);
}

}  // namespace
}  // namespace sslog
