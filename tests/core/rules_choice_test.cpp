// Which rules a run takes: asked for, remembered beside the log, or refused.
#include "core/rules_choice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/files.h"

namespace sslog {
namespace {

constexpr ContestRules kOriginal = ContestRules::Original;
constexpr ContestRules kCurrent = ContestRules::Current;
constexpr std::nullopt_t kNone = std::nullopt;

// The temporary stream closes at the end of the statement, so the bytes are on file before the
// next read. Binary mode keeps "\r\n" and "\n" exactly as given.
void writeFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}
// A failed read marks the test failed but does not stop it; the caller still compares whatever was
// read.
std::string readFile(const std::string& name) {
  std::string data;
  EXPECT_TRUE(fileReadAll(name, data).ok()) << name;
  return data;
}

// The fields from asked to contacts go into the decision, and the last three are what must come
// out. A row with a refusal has its rules and remember values left unchecked.
struct Case {
  const char* what;
  std::optional<ContestRules> asked;
  bool switching;
  std::optional<ContestRules> remembered;
  bool contacts;
  ContestRules rules;
  bool remember;
  const char* refusal;  // "" when the run goes on
};

TEST(RulesChoice, TheLogKeepsItsRulesUnlessTheOperatorSwitchesThem) {
  // With nothing remembered the log counts as 1990, so asking for 1990 then has nothing to store.
  // With current remembered and no contacts, asking for 1990 does set remember, because the stored
  // choice differs.
  const Case cases[] = {
      {"a new contest, nothing asked", kNone, false, kNone, false, kOriginal, false, ""},
      {"a new contest under today's", kCurrent, false, kNone, false, kCurrent, true, ""},
      {"a new contest asking 1990", kOriginal, false, kNone, false, kOriginal, false, ""},
      {"an old log, nothing asked", kNone, false, kNone, true, kOriginal, false, ""},
      {"a remembered choice, nothing asked", kNone, false, kCurrent, true, kCurrent, false, ""},
      {"the same asked again", kCurrent, false, kCurrent, true, kCurrent, false, ""},
      {"an old log asked for today's", kCurrent, false, kNone, true, kOriginal, false,
       "the log in ss.dat is kept under the 1990 rules, but --rules asks for current"},
      {"today's log asked for 1990", kOriginal, false, kCurrent, true, kCurrent, false,
       "the log in ss.dat is kept under the current rules, but --rules asks for 1990"},
      {"switched to today's", kCurrent, true, kNone, true, kCurrent, true, ""},
      {"switched back to 1990", kOriginal, true, kCurrent, true, kOriginal, true, ""},
      {"no contact yet: a new choice binds nothing", kOriginal, false, kCurrent, false, kOriginal,
       true, ""},
      {"a switch to nothing", kNone, true, kCurrent, true, kCurrent, false,
       "--switch-rules needs the rules to switch to: --rules=1990|current, or rules in "
       "station.conf"},
  };
  for (const Case& c : cases) {
    // The second member names where the request came from, and a refusal quotes it: "but --rules
    // asks for current".
    const RulesRequest request{c.asked, "--rules", c.switching};
    const RulesDecision d = decideRules(request, c.remembered, c.contacts);
    EXPECT_EQ(d.refusal, c.refusal) << c.what;
    if (d.refusal.empty()) {
      EXPECT_EQ(d.rules, c.rules) << c.what;
      EXPECT_EQ(d.remember, c.remember) << c.what;
    }
  }
}

TEST(RulesChoice, TheChoiceIsRememberedInAFileOfItsOwn) {
  // Starts with a value so that the first read has to clear it. That read needs a working
  // directory with no rules file in it.
  std::optional<ContestRules> remembered = kOriginal;
  EXPECT_EQ(readRememberedRules(remembered), "");
  EXPECT_FALSE(remembered.has_value()) << "no file: nothing remembered";
  ASSERT_EQ(rememberRules(kCurrent), "");
  EXPECT_EQ(readFile(kRulesFile), "current\n");
  EXPECT_EQ(readRememberedRules(remembered), "");
  EXPECT_EQ(remembered, kCurrent);
  // Going back to 1990 rewrites the file and does not delete it. The new text is shorter than
  // "current\n", so the exact comparison would also show leftover bytes.
  ASSERT_EQ(rememberRules(kOriginal), "");
  EXPECT_EQ(readFile(kRulesFile), "1990\n");
  // Edited by hand on another system.
  writeFile(kRulesFile, "Current\r\n");
  // Neither the capital letter nor the carriage return keeps the word from being recognised.
  EXPECT_EQ(readRememberedRules(remembered), "");
  EXPECT_EQ(remembered, kCurrent);
}

TEST(RulesChoice, ARememberedChoiceThatCannotBeReadIsAnError) {
  std::optional<ContestRules> remembered;
  writeFile(kRulesFile, "1991\n");
  EXPECT_EQ(readRememberedRules(remembered),
            "ss.rules says '1991', which is neither 1990 nor current");
  // An empty file is an error, unlike an absent one, which means nothing is remembered.
  writeFile(kRulesFile, "");
  EXPECT_EQ(readRememberedRules(remembered), "ss.rules says '', which is neither 1990 nor current");
  // The file has to go before a directory can take its name. A directory there fails to read even
  // for a user whom permission bits would not stop.
  std::filesystem::remove(kRulesFile);
  std::filesystem::create_directory(kRulesFile);
  EXPECT_EQ(readRememberedRules(remembered), "cannot read ss.rules: Is a directory");
  // The first 22 characters end at the colon; the system's reason after it is left open.
  EXPECT_EQ(rememberRules(kCurrent).substr(0, 22), "cannot write ss.rules:");
}

}  // namespace
}  // namespace sslog
