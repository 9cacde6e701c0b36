#pragma once
// The two rule sets the logger keeps a contest by: the original ones of 1990 (77
// sections, checks 1..99, any precedence), the default, and today's (85 sections, checks
// 00..99, precedences Q A B U M S). A contest is kept under one set from its first contact.
#include <string>
#include <string_view>

namespace sslog {

enum class ContestRules { Original, Current };

// "1990" or "current", as the setting and the remembered choice spell them.
std::string_view rulesName(ContestRules rules);

// The setting's text, letters in either case; false when it names no rule set.
bool parseRules(std::string_view text, ContestRules& rules);

// A check is the last two digits of the year of the first licence: 1..99 under both sets,
// and under today's 00 as well (2000), typed as 0 or 00. The check is counted by its
// leading number, so 5A counts as 5; text without one is never a check.
bool isValidCheck(ContestRules rules, const std::string& check);

// The lowest check the rules take: 1, or 0 (00) under today's.
int lowestCheck(ContestRules rules);

// Today's precedences: Q, A, B, U, M or S, in either case. The original rules take any.
bool isValidPrecedence(ContestRules rules, const std::string& prec);

}  // namespace sslog
