// What each rule set takes as a section, a check and a precedence, and the setting's names;
// the registry's rows against the tables, pictures and tests they drive.
#include "core/contest_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/message_codes.h"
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

// The sections each set's lines give, as the hand-written lists have them.
const std::vector<std::string>& listed(ContestRules rules) {
  return rules == kCurrent ? test::kCurrentSectionsAsListed : test::kSectionsAsListed;
}

TEST(RuleSets, EachRowIsFoundByItsPlaceAndByItsNameInEitherCase) {
  ASSERT_EQ(ruleSets().size(), 2u);
  std::set<std::string> names;
  for (const RuleSet& set : ruleSets()) {
    const std::string name(set.name);
    EXPECT_TRUE(names.insert(name).second) << name << " names two sets";
    EXPECT_EQ(&ruleSet(set.id), &set) << name;
    EXPECT_EQ(findRuleSet(name), &set) << name;
    std::string capitals = name;
    for (char& c : capitals) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(findRuleSet(capitals), &set) << capitals;
  }
  EXPECT_EQ(&ruleSet(kDefaultRules), &ruleSets()[0]) << "a log that names no rules is 1990's";
  EXPECT_EQ(findRuleSet("1990 "), nullptr);
  EXPECT_EQ(ruleNamesJoined(", ", " nor "), "1990 nor current");
  EXPECT_EQ(ruleNamesJoined("|", "|"), "1990|current");
}

// Every set's lines parse into its count of distinct abbreviations of two or three capitals,
// and the table start-up builds from them is those, sorted, with one worked entry each.
TEST(RuleSets, EachSetsSectionLinesMakeItsTable) {
  for (const RuleSet& set : ruleSets()) {
    SCOPED_TRACE(std::string(set.name));
    const std::vector<std::string> sections = sectionsOf(set);
    EXPECT_EQ(sections, listed(set.id));
    EXPECT_EQ(static_cast<int>(sections.size()), set.sectionCount);
    EXPECT_EQ(std::set<std::string>(sections.begin(), sections.end()).size(), sections.size());
    for (const std::string& s : sections) {
      const bool capitals =
          std::all_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
      EXPECT_TRUE(capitals && s.size() >= 2 && s.size() <= 3) << "'" << s << "'";
    }
    test::LoggerRig rig;
    rig.lg.rules = set.id;
    EXPECT_TRUE(buildSectionTable(rig.lg).ok());
    std::vector<std::string> sorted{""};
    sorted.insert(sorted.end(), sections.begin(), sections.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(rig.lg.sections.count, set.sectionCount);
    EXPECT_EQ(rig.lg.sections.names.items, sorted);
    EXPECT_EQ(rig.lg.contest.workedSections.items.size(), sections.size());
  }
  EXPECT_EQ(ruleSet(kOriginal).sectionCount, 77);
  EXPECT_EQ(ruleSet(kCurrent).sectionCount, 85);
}

// The sections the sponsor no longer takes are the 1990 ones today's rules do not have;
// today's rules have none such.
TEST(RuleSets, TheSectionsNoLongerTakenAreThoseOf1990ThatTodaysLack) {
  const std::vector<std::string> original = sectionsOf(ruleSet(kOriginal));
  const std::vector<std::string> current = sectionsOf(ruleSet(kCurrent));
  std::vector<std::string> gone;
  for (const std::string& s : original) {
    if (std::find(current.begin(), current.end(), s) == current.end()) gone.push_back(s);
  }
  std::sort(gone.begin(), gone.end());
  const auto& noLonger = ruleSet(kOriginal).noLongerTaken;
  std::vector<std::string> listedGone(noLonger.begin(), noLonger.end());
  std::sort(listedGone.begin(), listedGone.end());
  EXPECT_EQ(listedGone, gone);
  EXPECT_TRUE(ruleSet(kCurrent).noLongerTaken.empty());
}

// Each set's F7 picture names every one of its sections, so a row given the other set's
// picture is caught.
TEST(RuleSets, EachSetsPictureListsEveryOneOfItsSections) {
  for (const RuleSet& set : ruleSets()) {
    SCOPED_TRACE(std::string(set.name));
    test::LoggerRig rig;
    set.sectionList(rig.tk, 0, 0);
    std::istringstream text(screenRowsText(rig.m));
    std::set<std::string> words;
    for (std::string w; text >> w;) words.insert(w);
    for (const std::string& s : sectionsOf(set)) {
      EXPECT_TRUE(words.count(s) == 1) << s << " is not on the picture";
    }
  }
}

// The checks and precedences each set takes are the ones its row names: every number of
// two digits or fewer, and every printable letter.
TEST(RuleSets, EachSetTakesTheChecksAndPrecedencesItsRowNames) {
  for (const RuleSet& set : ruleSets()) {
    SCOPED_TRACE(std::string(set.name));
    for (int value = -1; value <= 100; ++value) {
      const bool taken = value >= set.lowestCheck && value <= set.highestCheck;
      const std::string typed = std::to_string(value);
      EXPECT_EQ(isValidCheck(set.id, typed), taken) << typed;
      if (value >= 0 && value < 10) {
        EXPECT_EQ(isValidCheck(set.id, "0" + typed), taken) << "0" << typed;
      }
    }
    for (int b = ' '; b <= '~'; ++b) {
      const char c = static_cast<char>(b);
      const char capital = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      const bool taken =
          set.precedences.empty() || set.precedences.find(capital) != std::string_view::npos;
      EXPECT_EQ(isValidPrecedence(set.id, std::string(1, c)), taken) << "'" << c << "'";
    }
    EXPECT_EQ(set.precedences.empty(), set.badPrecedence == 0) << "a refusal where one is made";
  }
  EXPECT_EQ(precedencesListed(ruleSet(kCurrent)), "Q, A, B, U, M, S");
  EXPECT_EQ(ruleSet(kOriginal).badCheck, kMsgBadCheck);
  EXPECT_EQ(ruleSet(kCurrent).badCheck, kMsgBadCheckNow);
}

}  // namespace
}  // namespace sslog
