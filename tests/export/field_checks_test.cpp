// The checks an export makes of a contact's fields, made from the rule set's row: they
// take what the logger's own table takes, and the sections the sponsor no longer takes are
// the ones the export's message names.
#include "export/field_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/section_table.h"
#include "logger_fixture.h"

namespace sslog {
namespace {

std::string gone(const RuleSet& set) {
  std::string out;
  for (size_t i = 0; i < set.noLongerTaken.size(); ++i) {
    if (i > 0) out += i + 1 == set.noLongerTaken.size() ? " and " : ", ";
    out += set.noLongerTaken[i];
  }
  return out;
}

// Under rules that name their sections the export takes a section, in either case, when
// the logger's own table under them does; under 1990's it takes every section a log holds
// (a log switched from today's keeps its sections) and counts the five gone.
TEST(FieldChecks, TheExportTakesTheSectionsTheLoggersTableTakes) {
  for (const RuleSet& set : ruleSets()) {
    SCOPED_TRACE(std::string(set.name));
    const FieldChecks checks = fieldChecks(set.id);
    test::LoggerRig mine;
    mine.lg.rules = set.id;
    ASSERT_TRUE(buildSectionTable(mine.lg).ok());
    // Every set's sections, and one that is no one's.
    std::vector<std::string> names{"XX"};
    for (const RuleSet& any : ruleSets()) {
      for (const std::string& name : sectionsOf(any)) names.push_back(name);
    }
    for (const std::string& name : names) {
      SectionVerdict want =
          isValidSection(mine.lg, name) ? SectionVerdict::Taken : SectionVerdict::Unknown;
      if (set.exportsEverySection) want = SectionVerdict::Taken;
      for (const std::string_view g : set.noLongerTaken) {
        if (name == g) want = SectionVerdict::NoLongerTaken;
      }
      std::string small = name;
      for (char& c : small) c = static_cast<char>(c - 'A' + 'a');
      EXPECT_EQ(sectionVerdict(checks, name), want) << name;
      EXPECT_EQ(sectionVerdict(checks, small), want) << small;
    }
  }
  EXPECT_EQ(sectionVerdict(fieldChecks(ContestRules::Current), "XX"), SectionVerdict::Unknown);
  EXPECT_EQ(sectionVerdict(fieldChecks(ContestRules::Current), "ON"), SectionVerdict::Unknown);
  EXPECT_EQ(sectionVerdict(fieldChecks(ContestRules::Original), "ONN"), SectionVerdict::Taken);
  EXPECT_EQ(sectionVerdict(fieldChecks(ContestRules::Original), "YU"),
            SectionVerdict::NoLongerTaken);
}

// The export's message names the sections the 1990 row says the sponsor no longer takes.
TEST(FieldChecks, TheMessagesListOfSectionsNoLongerTakenIsTheRowsOwn) {
  EXPECT_EQ(gone(ruleSet(ContestRules::Original)), kNoLongerTakenList);
}

}  // namespace
}  // namespace sslog
