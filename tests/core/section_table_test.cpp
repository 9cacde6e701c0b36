// The section table as start-up builds it, and the test a typed section must pass.
#include "core/section_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logger_fixture.h"
#include "section_lists.h"

namespace sslog {
namespace {

// Element 0 stays the empty string in front; the 77 follow in ascending order.
const std::vector<std::string> kBuiltTable = [] {
  std::vector<std::string> table{""};
  table.insert(table.end(), test::kSectionsSorted.begin(), test::kSectionsSorted.end());
  return table;
}();

TEST(SectionTable, BuildsTheSeventySevenSectionsInAscendingOrderAfterAnEmptyElementZero) {
  test::LoggerRig rig;
  buildSectionTable(rig.lg);
  const StringArray& names = rig.lg.sections.names;
  EXPECT_EQ(names.lowerBound, 0);
  EXPECT_EQ(names.dimensions, 1);
  EXPECT_EQ(names.items, kBuiltTable);
  EXPECT_EQ(rig.b.bells, 0);
}

TEST(SectionTable, BuildingAgainGivesTheSameTable) {
  test::LoggerRig rig;
  buildSectionTable(rig.lg);
  rig.lg.sections.names.items[5] = "XX";
  buildSectionTable(rig.lg);
  EXPECT_EQ(rig.lg.sections.names.items, kBuiltTable);
}

TEST(SectionTable, ASectionIsValidWhenUpperCasedAndTrimmedItIsOneOfTheSeventySeven) {
  struct Case {
    const char* typed;
    bool valid;
  };
  const Case cases[] = {
      {"ct", true},     // lower case counts as upper case
      {" mi ", true},   // blanks at either end do not count
      {"MI", true},     // as the entry form stores it
      {"M I", false},   // a blank inside does count
      {"YU", true},     // Yukon
      {"YK", false},    // not the Yukon's abbreviation
      {"LA", true},     // Louisiana
      {"LAX", true},    // Los Angeles, a different section
      {"LAXX", false},  // no section is longer than three letters
      {"LAX ", true},   // the 3-character field of a record
      {"Wwa", true},    // mixed case
      {"", false},      // element 0, the empty string, is no section
      {"   ", false},   // a field left blank
  };
  test::LoggerRig rig;
  buildSectionTable(rig.lg);
  for (const Case& c : cases) {
    EXPECT_EQ(isValidSection(rig.lg, c.typed), c.valid) << '"' << c.typed << '"';
  }
}

TEST(SectionTable, EverySectionOfTheTableIsValid) {
  test::LoggerRig rig;
  buildSectionTable(rig.lg);
  for (size_t i = 1; i < kBuiltTable.size(); ++i) {
    EXPECT_TRUE(isValidSection(rig.lg, kBuiltTable[i])) << kBuiltTable[i];
  }
}

TEST(SectionTable, SortingASectionListOrdersTheRangeAndLeavesTheRest) {
  test::LoggerRig rig;
  StringArray list{{"WY ", "ab ", "MI ", "CT ", "AK "}, 1, 1};
  sortSectionList(rig.lg, list, 1, 4);
  const std::vector<std::string> expected = {"ab ", "CT ", "MI ", "WY ", "AK "};
  EXPECT_EQ(list.items, expected);
  EXPECT_EQ(rig.b.bells, 0);
}

// The sort does not end the program itself: it gives the code back to the caller that can
// (the start-up ends with 1).
TEST(SectionTable, ASortThatFailsRingsTheBellShowsTheCodeAndGivesItBack) {
  test::LoggerRig rig;
  StringArray list{{"MI ", "CT "}, 1, 2};  // two dimensions: the sort refuses it
  SortResult result;
  bool returned = false;
  const ProgramExit exit = rig.run([&] {
    result = sortSectionList(rig.lg, list, 1, 2);
    returned = true;
  });
  EXPECT_TRUE(returned);
  EXPECT_FALSE(exit.scriptEnded);
  EXPECT_EQ(exit.code, 0);
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.code, -3);
  EXPECT_EQ(rig.b.bells, 1);
  EXPECT_EQ(screenText(rig.m, 1, 1, 3), "-3 ");
}

}  // namespace
}  // namespace sslog
