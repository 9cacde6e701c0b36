#pragma once
// The rule sets the logger keeps a contest by, as data: one record each, which everything
// that depends on the rules reads. There are two: the original ones of 1990 (77 sections,
// checks 1..99, any precedence), the default, and today's (85 sections, checks 00..99,
// precedences Q A B U M S). A contest is kept under one set from its first contact. A new
// contest's rules are one more name here, one more row of the registry and their picture.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sslog {

struct Toolkit;

// Names a row of the registry; the rows stand in this order.
enum class ContestRules { Original, Current };

// The set a log is kept under when it names none: one from before there was a choice.
constexpr ContestRules kDefaultRules = ContestRules::Original;

constexpr int kSectionCount = 77;         // the original rules'
constexpr int kCurrentSectionCount = 85;  // today's

// Shows a full-screen picture at row, column (0: the picture's own place).
using PictureFn = void (*)(Toolkit& tk, int16_t row, int16_t column);

struct RuleSet {
  ContestRules id;
  std::string_view name;  // as --rules, station.conf and ss.rules spell it
  // The abbreviations, comma-separated, in lines as they are built in; their order does
  // not matter, the table is sorted once it is filled.
  std::span<const std::string_view> sectionLines;
  int sectionCount;
  int lowestCheck;  // a check is the year of the first licence: its last two digits
  int highestCheck;
  std::string_view precedences;  // the letters taken, in capitals; empty: any text
  PictureFn sectionList;         // F7: the sections with their names
  // The numbers of the messages that refuse a typed field.
  int badSection;
  int badCheck;
  int badPrecedence;            // 0 where any precedence is taken
  std::string_view checkRange;  // the checks taken, as an export's refusal names them
  // An export takes every section a log holds, as the logger always did under these
  // rules: a log switched from another set keeps its sections.
  bool exportsEverySection;
  // Of these rules' sections, those the sponsor no longer takes: an export counts them.
  std::span<const std::string_view> noLongerTaken;
};

// Every rule set, in the order of ContestRules.
std::span<const RuleSet> ruleSets();

const RuleSet& ruleSet(ContestRules rules);

// The set the text names, letters in either case; nullptr when it names none.
const RuleSet* findRuleSet(std::string_view text);

// "1990" or "current", as the setting and the remembered choice spell them.
std::string_view rulesName(ContestRules rules);

// The setting's text, letters in either case; false when it names no rule set.
bool parseRules(std::string_view text, ContestRules& rules);

// The set's sections as its lines list them, one entry an item, without the blanks
// around it.
std::vector<std::string> sectionsOf(const RuleSet& set);

// The names of every set in their order, `between` each two and `last` before the last:
// ", " and " nor " give "1990 nor current", "|" and "|" an option's "1990|current".
std::string ruleNamesJoined(std::string_view between, std::string_view last);

// A check is the last two digits of the year of the first licence, in the set's range:
// 1..99, and under today's 00 as well (2000), typed as 0 or 00. The check is counted by
// its leading number, so 5A counts as 5; text without one is never a check.
bool isValidCheck(ContestRules rules, const std::string& check);

// Whether the set takes the precedence: one of its letters, in either case, where it
// names them; any text where it does not.
bool isValidPrecedence(ContestRules rules, const std::string& prec);

// A set's precedences as a refusal lists them: "Q, A, B, U, M, S".
std::string precedencesListed(const RuleSet& set);

}  // namespace sslog
