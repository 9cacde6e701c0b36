// What each rule set takes as a section, a check and a precedence, and the setting's names.
#include "core/contest_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "core/section_table.h"
#include "logger_fixture.h"
#include "section_lists.h"

namespace sslog {
namespace {

constexpr ContestRules kOriginal = ContestRules::Original;
constexpr ContestRules kCurrent = ContestRules::Current;

struct Taken {
  const char* typed;
  bool original;  // taken under the rules of 1990
  bool current;   // taken under today's
};

TEST(ContestRules, TheSectionCheckFollowsTheRuleSet) {
  const Taken cases[] = {
      {"ON", true, false},   // Ontario, split in four since
      {"ONE", false, true},  // Ontario East
      {"onn", false, true},  // in either case
      {"ONS", false, true},  //
      {"GH", false, true},   // Golden Horseshoe
      {"MDC", false, true},  // Maryland-DC, for DC
      {"DC", true, false},   //
      {"TER", false, true},  // the northern territories, for YU
      {"YU", true, false},   //
      {"PQ", true, false},   // Quebec as it was
      {"QC", false, true},   // and as it is
      {"MAR", true, false},  // the Maritimes, now NB, NL, NS and PE
      {"NL", false, true},   //
      {"WCF", false, true},  // West Central Florida
      {"NNY", false, true},  // Northern New York
      {"CT", true, true},    // most sections are in both
      {"LAX", true, true},   //
      {"XX", false, false},  //
      {"", false, false},    // element 0 is no section
  };
  test::LoggerRig original, current;
  current.lg.rules = kCurrent;
  buildSectionTable(original.lg);
  buildSectionTable(current.lg);
  for (const Taken& c : cases) {
    EXPECT_EQ(isValidSection(original.lg, c.typed), c.original) << "1990 " << c.typed;
    EXPECT_EQ(isValidSection(current.lg, c.typed), c.current) << "current " << c.typed;
  }
}

TEST(ContestRules, TodaysTableIsTheEightyFiveInAscendingOrderWithAWorkedEntryForEach) {
  test::LoggerRig rig;
  rig.lg.rules = kCurrent;
  buildSectionTable(rig.lg);
  std::vector<std::string> table{""};
  table.insert(table.end(), test::kCurrentSectionsSorted.begin(),
               test::kCurrentSectionsSorted.end());
  EXPECT_EQ(rig.lg.sections.count, kCurrentSectionCount);
  EXPECT_EQ(rig.lg.sections.names.items, table);
  EXPECT_EQ(rig.lg.contest.workedSections.items.size(), 85u);
  EXPECT_EQ(rig.lg.contest.workedSections.lowerBound, 1);
  EXPECT_EQ(rig.b.bells, 0);
}

TEST(ContestRules, ACheckOf00IsTakenOnlyUnderTodaysRules) {
  const Taken cases[] = {
      {"0", false, true},    // 2000, typed short
      {"00", false, true},   //
      {"07", true, true},    //
      {"7", true, true},     //
      {"99", true, true},    //
      {"5A", true, true},    // counted by its leading number, as ever
      {"AB", false, false},  // no number: it counts as 0, but is no year
      {"  ", false, false},  // left blank
      {"-1", false, false},  //
      {"+0", false, false},  // a sign is no digit of a year
  };
  for (const Taken& c : cases) {
    EXPECT_EQ(isValidCheck(kOriginal, c.typed), c.original) << "1990 '" << c.typed << "'";
    EXPECT_EQ(isValidCheck(kCurrent, c.typed), c.current) << "current '" << c.typed << "'";
  }
}

TEST(ContestRules, TodaysPrecedencesAreQABUMSInEitherCase) {
  const Taken cases[] = {
      {"q", true, true}, {"A", true, true},   {"B", true, true},  {"U", true, true},
      {"M", true, true}, {"S", true, true},   {"s", true, true},  {"X", true, false},
      {"", true, false}, {"AB", true, false}, {"1", true, false},
  };
  for (const Taken& c : cases) {
    EXPECT_EQ(isValidPrecedence(kOriginal, c.typed), c.original) << "1990 '" << c.typed << "'";
    EXPECT_EQ(isValidPrecedence(kCurrent, c.typed), c.current) << "current '" << c.typed << "'";
  }
}

TEST(ContestRules, TheSettingNamesBothSetsAndNothingElse) {
  ContestRules rules = kOriginal;
  EXPECT_TRUE(parseRules("current", rules));
  EXPECT_EQ(rules, kCurrent);
  EXPECT_TRUE(parseRules("1990", rules));
  EXPECT_EQ(rules, kOriginal);
  EXPECT_TRUE(parseRules("CURRENT", rules));
  EXPECT_EQ(rules, kCurrent);
  for (const char* text : {"", "1991", "today", "current ", "curren"}) {
    EXPECT_FALSE(parseRules(text, rules)) << text;
  }
  EXPECT_EQ(rulesName(kOriginal), "1990");
  EXPECT_EQ(rulesName(kCurrent), "current");
}

}  // namespace
}  // namespace sslog
