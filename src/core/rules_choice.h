#pragma once
// Which rules a contest is kept under. The operator names them (rules = current in
// station.conf, or --rules); the choice is remembered in ss.rules beside the log, and a log
// is never read under the other set unless he says so once more (--switch-rules). No
// ss.rules means the original rules: a log from before the choice, or one never given
// another, leaves no file behind.
#include <optional>
#include <string>

#include "core/contest_rules.h"

namespace sslog {

// The remembered choice, in the current directory.
constexpr char kRulesFile[] = "ss.rules";

// What the operator asked for in this run.
struct RulesRequest {
  std::optional<ContestRules> asked;  // none: whatever the log is kept under
  std::string where;                  // "station.conf" or "--rules", for the refusal
  bool switching = false;             // the log goes on under `asked` from now on
};

struct RulesDecision {
  ContestRules rules = kDefaultRules;
  bool remember = false;  // ss.rules must be written with `rules`
  std::string refusal;    // not empty: the run must not go on
};

// The rules for this run, from the request, what ss.rules says (none: no file) and whether
// ss.dat holds a contact. A log without contacts is not kept under either set yet.
RulesDecision decideRules(const RulesRequest& request, std::optional<ContestRules> remembered,
                          bool logHasContacts);

// What ss.rules says; none when there is no file. An error when it cannot be read or
// names no rule set.
std::string readRememberedRules(std::optional<ContestRules>& remembered);

// Writes ss.rules whole (beside it first, then renamed), or gives the error.
std::string rememberRules(ContestRules rules);

}  // namespace sslog
