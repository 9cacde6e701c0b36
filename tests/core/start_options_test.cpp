// The logger's own arguments, read into its start options.
#include "core/start_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace sslog {
namespace {

// An empty error means the arguments were accepted.
struct Parsed {
  std::string error;
  StartOptions options;
};

// The words of `line`, split at blanks, after the program's name.
Parsed parse(const std::string& line) {
  std::vector<std::string> args{"sslog"};
  // At the last word find gives npos, which min cuts to the line's size, so at becomes size + 1
  // and the loop ends. "--rules 1990" gives sslog, --rules and 1990; an empty line gives sslog
  // alone. Two blanks in a row would give an empty argument.
  for (size_t at = 0; at < line.size();) {
    const size_t end = std::min(line.find(' ', at), line.size());
    args.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  // The pointers lead into the strings of args, so they are taken only once args is complete: a
  // later push_back could move the strings. No null pointer ends argv, so the count passed has to
  // bound it.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  Parsed p;
  p.error = parseStartOptions(static_cast<int>(argv.size()), argv.data(), p.options);
  return p;
}

TEST(StartOptions, TheRulesAreGivenEitherWayAndCheckedAtOnce) {
  struct Case {
    const char* args;
    // nullopt means that the arguments made no choice, which is not the same as choosing 1990.
    std::optional<ContestRules> rules;
    bool switching;
    const char* error;
  };
  const Case cases[] = {
      {"", std::nullopt, false, ""},
      {"--rules=current", ContestRules::Current, false, ""},
      {"--rules 1990", ContestRules::Original, false, ""},
      {"--rules=Current --switch-rules", ContestRules::Current, true, ""},
      {"--switch-rules", std::nullopt, true, ""},  // the choice may stand in station.conf
      {"--rules=1991", std::nullopt, false, "--rules '1991' is neither 1990 nor current"},
      {"--rules=", std::nullopt, false, "--rules '' is neither 1990 nor current"},
      {"--rules", std::nullopt, false, "--rules needs 1990 or current"},
      {"--rules=1990 --rules=current", std::nullopt, false, "--rules is given twice"},
      {"--rulez=1990", std::nullopt, false, "unknown argument '--rulez=1990'"},
  };
  for (const Case& c : cases) {
    const Parsed p = parse(c.args);
    const std::string shown = c.args;
    EXPECT_EQ(p.error, c.error) << shown;
    // For a refused line only the message is compared; the rules and switching of its row are
    // placeholders.
    if (!p.error.empty()) continue;
    EXPECT_EQ(p.options.mode, StartMode::Log) << shown;
    EXPECT_EQ(p.options.rules, c.rules) << shown;
    EXPECT_EQ(p.options.switchRules, c.switching) << shown;
  }
}

TEST(StartOptions, HelpAndVersionStandAloneAndKeysMayTakeAFile) {
  EXPECT_EQ(parse("--help").options.mode, StartMode::Help);
  EXPECT_EQ(parse("--version").options.mode, StartMode::Version);
  // The message names --help, though it comes first and is accepted when alone.
  EXPECT_EQ(parse("--help --version").error, "unknown argument '--help'");
  const Parsed keys = parse("--keys=k.txt");
  EXPECT_EQ(keys.options.mode, StartMode::Keys);
  EXPECT_EQ(keys.options.keysFile, "k.txt");
  // Without a file the name stays empty, while an equals sign with nothing after it is refused.
  EXPECT_EQ(parse("--keys").options.keysFile, "");
  EXPECT_EQ(parse("--keys=").error, "unknown argument '--keys='");
}

// --set-clock asks for the UTC dialogue at a start whose log has contacts already.
TEST(StartOptions, SetClockGoesWithTheRules) {
  EXPECT_FALSE(parse("").options.setClock);
  const Parsed p = parse("--set-clock --rules=current");
  EXPECT_EQ(p.error, "");
  EXPECT_TRUE(p.options.setClock);
  EXPECT_EQ(p.options.mode, StartMode::Log);
  EXPECT_EQ(p.options.rules, ContestRules::Current);
  // The option takes no value, so the message quotes the whole word.
  EXPECT_EQ(parse("--set-clock=now").error, "unknown argument '--set-clock=now'");
}

}  // namespace
}  // namespace sslog
