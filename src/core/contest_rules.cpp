#include "core/contest_rules.h"

#include <cctype>

#include "core/contact_record.h"

namespace sslog {
namespace {

constexpr std::string_view kOriginalName = "1990";
constexpr std::string_view kCurrentName = "current";
constexpr std::string_view kPrecedences = "QABUMS";

bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  }
  return true;
}

}  // namespace

std::string_view rulesName(ContestRules rules) {
  return rules == ContestRules::Current ? kCurrentName : kOriginalName;
}

bool parseRules(std::string_view text, ContestRules& rules) {
  if (text == kOriginalName) {
    rules = ContestRules::Original;
    return true;
  }
  if (sameLetters(text, kCurrentName)) {
    rules = ContestRules::Current;
    return true;
  }
  return false;
}

int lowestCheck(ContestRules rules) { return rules == ContestRules::Current ? 0 : 1; }

bool isValidCheck(ContestRules rules, const std::string& check) {
  const int value = checkValue(check);
  if (value < lowestCheck(rules) || value > 99) return false;
  if (value != 0) return true;
  // 0 is also what text without a number counts as: only a typed 0 is the year 2000.
  const size_t first = check.find_first_not_of(' ');
  return first != std::string::npos && std::isdigit(static_cast<unsigned char>(check[first]));
}

bool isValidPrecedence(ContestRules rules, const std::string& prec) {
  if (rules != ContestRules::Current) return true;
  if (prec.size() != 1) return false;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(prec[0])));
  return kPrecedences.find(letter) != std::string_view::npos;
}

}  // namespace sslog
