#pragma once
// The logger's own arguments: --help and --version alone, or --keys[=FILE], or the rules
// for the contest (--rules=1990|current, --rules current), --switch-rules and --set-clock.
#include <optional>
#include <string>

#include "core/contest_rules.h"

namespace sslog {

enum class StartMode { Log, Keys, Help, Version };

struct StartOptions {
  StartMode mode = StartMode::Log;
  std::string keysFile;  // --keys=FILE; empty for --keys
  std::optional<ContestRules> rules;
  bool switchRules = false;
  bool setClock = false;  // the UTC dialogue even though the log has contacts
};

// Fills `options` from argv[1..]; the error (without the program's name), or an empty
// string.
std::string parseStartOptions(int argc, char** argv, StartOptions& options);

}  // namespace sslog
