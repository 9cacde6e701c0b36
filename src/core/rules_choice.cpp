/*
 * Settles which contest rules a run goes by. readRememberedRules supplies the earlier choice,
 * decideRules weighs it against the request without touching a file, and rememberRules writes the
 * result that a decision marks for remembering. Errors and refusals travel as text, and an empty
 * string means there is none.
 */
#include "core/rules_choice.h"

#include <cerrno>

#include "platform/files.h"
#include "toolkit/text_services.h"

namespace sslog {

RulesDecision decideRules(const RulesRequest& request, std::optional<ContestRules> remembered,
                          bool logHasContacts) {
  RulesDecision d;
  // A log that names no rules was kept under the only ones there were.
  const ContestRules kept = remembered.value_or(kDefaultRules);
  if (!request.asked) {
    if (request.switching) {
      d.refusal =
          "--switch-rules needs the rules to switch to: --rules=" + ruleNamesJoined("|", "|") +
          ", or rules in station.conf";
      return d;
    }
    d.rules = kept;
    return d;
  }
  d.rules = *request.asked;
  // With nothing remembered, kept is kDefaultRules. Asking for the other set is then refused once
  // the log has contacts, but accepted while it is empty or when switching.
  if (d.rules != kept && logHasContacts && !request.switching) {
    d.refusal = "the log in ss.dat is kept under the " + std::string(rulesName(kept)) +
                " rules, but " + request.where + " asks for " + std::string(rulesName(d.rules));
    return d;
  }
  // Asking for the set already kept leaves the file alone, even when switching.
  d.remember = d.rules != kept;
  return d;
}

std::string readRememberedRules(std::optional<ContestRules>& remembered) {
  remembered.reset();
  std::string text;
  const FileResult r = fileReadAll(kRulesFile, text);
  if (r.error == ENOENT) return {};
  if (!r.ok()) return std::string("cannot read ") + kRulesFile + ": " + r.message;
  ContestRules rules{};
  // Without a line end, find_first_of gives npos and substr takes the whole text.
  const std::string said = TrimBlanks(text.substr(0, text.find_first_of("\r\n")));
  if (!parseRules(said, rules)) {
    return std::string(kRulesFile) + " says '" + said + "', which is neither " +
           ruleNamesJoined(", ", " nor ");
  }
  remembered = rules;
  return {};
}

std::string rememberRules(ContestRules rules) {
  const FileResult r = fileReplace(nullptr, kRulesFile, std::string(rulesName(rules)) + "\n");
  if (r.ok()) return {};
  return std::string("cannot write ") + kRulesFile + ": " + r.message;
}

}  // namespace sslog
