#include "core/contest_rules.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/contact_record.h"
#include "core/message_codes.h"
#include "screens/screens.h"

namespace sslog {
namespace {

// Four lines of 19, 20, 20 and 18.
constexpr auto kOriginalLines = std::to_array<std::string_view>({
    "CT, EMA, ME, NH, RI, VT, WMA, ENY, NLI, NNJ, SNJ, WNY, DE, EPA, DC, WPA, AL, GA, KY",
    "NC, SC, NFL, SFL, TN, VA, PR, VI, AR, LA, MS, NM, NTX, STX, WTX, OK, EB, LAX, ORG, SB",
    "SCV, SDG, SF, SJV, SV, PAC, AZ, EWA, ID, MT, NV, OR, UT, WWA, WY, AK, MI, OH, WV, IL",
    "IN, WI, CO, IA, KS, MN, MO, NE, ND, SD, MAR, PQ, ON, MB, SK, AB, BC, YU",
});

// Gone from the sections since 1990: Maryland-DC took in DC, the Maritimes became NB, NL,
// NS and PE, Ontario four sections, Quebec QC, the Yukon the northern territories.
constexpr auto kGoneSince1990 = std::to_array<std::string_view>({"DC", "MAR", "ON", "PQ", "YU"});

// Today's: the same less the five gone, with Maryland-DC, West Central Florida, Northern
// New York, the Maritimes, Quebec, Ontario's four and the northern territories.
constexpr auto kCurrentLines = std::to_array<std::string_view>({
    "CT, EMA, ME, NH, RI, VT, WMA, ENY, NLI, NNJ, NNY, SNJ, WNY, DE, EPA, MDC, WPA, AL, GA, KY",
    "NC, SC, NFL, SFL, WCF, TN, VA, PR, VI, AR, LA, MS, NM, NTX, STX, WTX, OK, EB, LAX, ORG",
    "SB, SCV, SDG, SF, SJV, SV, PAC, AZ, EWA, ID, MT, NV, OR, UT, WWA, WY, AK, MI, OH, WV",
    "IL, IN, WI, CO, IA, KS, MN, MO, NE, ND, SD, NB, NL, NS, PE, QC, GH, ONE, ONN, ONS",
    "MB, SK, AB, BC, TER",
});

// One row a rule set, in the order of ContestRules.
constexpr std::array<RuleSet, 2> kRuleSets = {{
    {.id = ContestRules::Original,
     .name = "1990",
     .sectionLines = kOriginalLines,
     .sectionCount = kSectionCount,
     .lowestCheck = 1,
     .highestCheck = 99,
     .precedences = "",  // any: the form does not look at the field
     .sectionList = &SectionListScreen,
     .badSection = kMsgBadSection,
     .badCheck = kMsgBadCheck,  // "Valid range is 1 -99"
     .badPrecedence = 0,
     .checkRange = "1..99",
     .exportsEverySection = true,
     .noLongerTaken = kGoneSince1990},
    {.id = ContestRules::Current,
     .name = "current",
     .sectionLines = kCurrentLines,
     .sectionCount = kCurrentSectionCount,
     .lowestCheck = 0,  // 00, the year 2000
     .highestCheck = 99,
     .precedences = "QABUMS",
     .sectionList = &CurrentSectionListScreen,
     .badSection = kMsgBadSection,
     .badCheck = kMsgBadCheckNow,  // "Valid range is 00-99"
     .badPrecedence = kMsgBadPrec,
     .checkRange = "00..99",
     .exportsEverySection = false,
     .noLongerTaken = {}},
}};

// The items of comma-separated lines, as the section table counts them.
constexpr int itemsIn(std::span<const std::string_view> lines) {
  int items = 0;
  for (const std::string_view line : lines) {
    items += 1;
    for (const char c : line) items += c == ',' ? 1 : 0;
  }
  return items;
}

constexpr bool rowsAreSound() {
  for (size_t i = 0; i < kRuleSets.size(); ++i) {
    const RuleSet& r = kRuleSets[i];
    if (static_cast<size_t>(r.id) != i) return false;             // looked up by index
    if (itemsIn(r.sectionLines) != r.sectionCount) return false;  // the table's size
    // Two digits of a year, 01..99 among them: the export's quick read takes those
    // under every set.
    if (r.lowestCheck < 0 || r.lowestCheck > 1 || r.highestCheck != 99) return false;
    if (r.precedences.empty() != (r.badPrecedence == 0)) return false;  // a refusal to show
    if (r.badSection == 0 || r.badCheck == 0) return false;
    // The sections no longer taken are counted only where an export takes every section.
    if (!r.exportsEverySection && !r.noLongerTaken.empty()) return false;
  }
  return true;
}
static_assert(rowsAreSound(), "every rule set's row holds together");

bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::span<const RuleSet> ruleSets() { return kRuleSets; }

const RuleSet& ruleSet(ContestRules rules) { return kRuleSets[static_cast<size_t>(rules)]; }

const RuleSet* findRuleSet(std::string_view text) {
  for (const RuleSet& set : kRuleSets) {
    if (sameLetters(text, set.name)) return &set;
  }
  return nullptr;
}

std::string_view rulesName(ContestRules rules) { return ruleSet(rules).name; }

bool parseRules(std::string_view text, ContestRules& rules) {
  const RuleSet* set = findRuleSet(text);
  if (set == nullptr) return false;
  rules = set->id;
  return true;
}

std::vector<std::string> sectionsOf(const RuleSet& set) {
  std::vector<std::string> names;
  for (const std::string_view line : set.sectionLines) {
    size_t start = 0;
    for (;;) {
      const size_t comma = line.find(',', start);
      std::string_view item = line.substr(start, comma - start);
      item.remove_prefix(std::min(item.find_first_not_of(' '), item.size()));
      item.remove_suffix(item.size() - (item.find_last_not_of(' ') + 1));
      names.emplace_back(item);
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  }
  return names;
}

std::string ruleNamesJoined(std::string_view between, std::string_view last) {
  std::string out;
  for (size_t i = 0; i < kRuleSets.size(); ++i) {
    if (i > 0) out += i + 1 == kRuleSets.size() ? last : between;
    out += kRuleSets[i].name;
  }
  return out;
}

bool isValidCheck(ContestRules rules, const std::string& check) {
  const RuleSet& set = ruleSet(rules);
  const int value = checkValue(check);
  if (value < set.lowestCheck || value > set.highestCheck) return false;
  if (value != 0) return true;
  // 0 is also what text without a number counts as: only a typed 0 is the year 2000.
  const size_t first = check.find_first_not_of(' ');
  return first != std::string::npos && std::isdigit(static_cast<unsigned char>(check[first]));
}

bool isValidPrecedence(ContestRules rules, const std::string& prec) {
  const std::string_view letters = ruleSet(rules).precedences;
  if (letters.empty()) return true;
  if (prec.size() != 1) return false;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(prec[0])));
  return letters.find(letter) != std::string_view::npos;
}

std::string precedencesListed(const RuleSet& set) {
  std::string out;
  for (const char letter : set.precedences) {
    if (!out.empty()) out += ", ";
    out += letter;
  }
  return out;
}

}  // namespace sslog
