/*
 * Completes the station's category settings from its precedence and refuses those that contradict
 * it. The precedence picks one row of a table, and a single loop then compares that row with the
 * settings, category by category. It stops at the first contradiction, so categories handled
 * before it may already be filled in when an error comes back.
 */
#include "export/categories.h"

#include <string_view>

namespace sslog {
namespace {

// What a precedence means for each category; empty where it leaves the category open.
struct PrecedenceRow {
  std::string_view precedence;
  std::string_view what;  // for the refusal
  std::string_view categoryOperator;
  std::string_view categoryAssisted;
  std::string_view categoryPower;
  std::string_view categoryStation;
};

// clang-format off
constexpr PrecedenceRow kPrecedences[] = {
    {"Q", "QRP",            "SINGLE-OP", "NON-ASSISTED", "QRP",  ""},
    {"A", "low power",      "SINGLE-OP", "NON-ASSISTED", "LOW",  ""},
    {"B", "high power",     "SINGLE-OP", "NON-ASSISTED", "HIGH", ""},
    {"U", "unlimited",      "SINGLE-OP", "ASSISTED",     "",     ""},
    {"M", "multi-operator", "MULTI-OP",  "",             "",     ""},
    {"S", "school club",    "",          "",             "",     "SCHOOL"},
};
// clang-format on

constexpr std::string_view kCheckLog = "CHECKLOG";
// Must be the same text as the station in the S row, or a school sending S would be refused.
constexpr std::string_view kSchool = "SCHOOL";
constexpr std::string_view kSchoolClub = "S";

// Ties a setting to its column in the precedence table through member pointers, so a further
// category needs a row here and no new code in the loop.
struct Category {
  std::string_view key;
  std::string StationSettings::*given;
  std::string_view PrecedenceRow::*implied;
};

constexpr Category kCategories[] = {
    {"category-operator", &StationSettings::categoryOperator, &PrecedenceRow::categoryOperator},
    {"category-assisted", &StationSettings::categoryAssisted, &PrecedenceRow::categoryAssisted},
    {"category-power", &StationSettings::categoryPower, &PrecedenceRow::categoryPower},
    {"category-station", &StationSettings::categoryStation, &PrecedenceRow::categoryStation},
};

// The match is exact, so "q" finds nothing; settleCategories then leaves the settings untouched
// and reports no error.
const PrecedenceRow* findPrecedence(std::string_view precedence) {
  for (const PrecedenceRow& row : kPrecedences) {
    if (row.precedence == precedence) return &row;
  }
  return nullptr;
}

std::string meaning(const PrecedenceRow& row) {
  return "precedence " + std::string(row.precedence) + " (" + std::string(row.what) + ")";
}

}  // namespace

std::string settleCategories(StationSettings& s) {
  const PrecedenceRow* row = findPrecedence(s.precedence);
  if (row == nullptr) return {};
  // Only a school club's station is one: a school sends S whatever else it is.
  if (s.categoryStation == kSchool && row->categoryStation != kSchool) {
    // The look-up's result is used without a null test, so the S row must stay in the table.
    return "category-station '" + s.categoryStation + "' is for " +
           meaning(*findPrecedence(kSchoolClub)) + ", not " + s.precedence;
  }
  for (const Category& c : kCategories) {
    std::string& given = s.*c.given;
    const std::string_view implied = row->*c.implied;
    // An open category is left as given, even when blank: M settles only the operator.
    if (implied.empty()) continue;
    if (given.empty()) {
      given = implied;
    } else if (given != implied &&
               !(c.given == &StationSettings::categoryOperator && given == kCheckLog)) {
      // Precedence A with power HIGH gives "precedence A (low power) means category-power LOW, not
      // 'HIGH'"; with power blank, LOW would have been filled in.
      return meaning(*row) + " means " + std::string(c.key) + " " + std::string(implied) +
             ", not '" + given + "'";
    }
  }
  return {};
}

}  // namespace sslog
