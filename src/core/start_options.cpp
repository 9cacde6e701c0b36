/*
 * Turns the command line into a StartOptions, stopping at the first argument it cannot take and
 * returning the error text. parseStartOptions walks the arguments and hands values to takeKeys and
 * takeRules. Options set before an error stay set.
 */
#include "core/start_options.h"

#include <string_view>

namespace sslog {
namespace {

constexpr std::string_view kKeys = "--keys";
constexpr std::string_view kRules = "--rules";

std::string unknown(std::string_view arg) { return "unknown argument '" + std::string(arg) + "'"; }

// "--keys" or "--keys=FILE"; false for anything else that starts with --keys.
bool takeKeys(std::string_view arg, StartOptions& o) {
  if (arg == kKeys) return true;
  // "--keys=" with no name is refused, as is "--keysX"; "--keys=a" gives the file "a".
  if (arg.size() <= kKeys.size() + 1 || arg[kKeys.size()] != '=') return false;
  o.keysFile = std::string(arg.substr(kKeys.size() + 1));
  return true;
}

std::string takeRules(std::string_view value, StartOptions& o) {
  // Both spellings of the option come through here, so mixing them is caught too.
  if (o.rules) return "--rules is given twice";
  ContestRules rules{};
  if (!parseRules(value, rules)) {
    return "--rules '" + std::string(value) + "' is neither " + ruleNamesJoined(", ", " nor ");
  }
  o.rules = rules;
  return {};
}

}  // namespace

std::string parseStartOptions(int argc, char** argv, StartOptions& o) {
  // Help and version count only as the sole argument; beside others they reach the loop and are
  // unknown.
  if (argc == 2) {
    const std::string_view only = argv[1];
    if (only == "--help") o.mode = StartMode::Help;
    if (only == "--version") o.mode = StartMode::Version;
    if (o.mode != StartMode::Log) return {};
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, kKeys.size()) == kKeys) {
      if (!takeKeys(arg, o)) return unknown(arg);
      o.mode = StartMode::Keys;
    } else if (arg == "--switch-rules") {
      o.switchRules = true;
    } else if (arg == "--set-clock") {
      o.setClock = true;
    } else if (arg == kRules) {
      if (i + 1 >= argc) return "--rules needs " + ruleNamesJoined(", ", " or ");
      // Stepping i takes the value along, so the loop does not read it as an argument.
      if (std::string error = takeRules(argv[++i], o); !error.empty()) return error;
    } else if (arg.substr(0, kRules.size() + 1) == std::string(kRules) + "=") {
      if (std::string error = takeRules(arg.substr(kRules.size() + 1), o); !error.empty()) {
        return error;
      }
    } else {
      return unknown(arg);
    }
  }
  return {};
}

}  // namespace sslog
