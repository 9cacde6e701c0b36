// The binary's arguments and its refusal to start without a terminal.
#include <gtest/gtest.h>

#include <string>

#include "temp_dir.h"
#include "tmux_session.h"

namespace sslog {
namespace {

struct CliCase {
  const char* args;
  int status;
  const char* stdoutHas;  // "" = nothing on stdout
  const char* stderrHas;
};

const CliCase kCases[] = {
    {"--help", 0, "usage: sslog [--help | --version | --keys[=FILE]]", ""},
    {"--help", 0, "--keys=FILE", ""},
    {"--help", 0, "--rules=current  today's rules: 85 sections, checks 00 to 99", ""},
    {"--help", 0, "export --help\n\nEverything else (the keys, the files, the exit codes): man sslog\n", ""},
    {"--rules=today", 2, "", "sslog: --rules 'today' is neither 1990 nor current"},
    {"--version", 0, "sslog 0.1.0", ""},
    {"--frobnicate", 2, "", "usage: sslog"},
    {"--help --version", 2, "", "usage: sslog"},
    {"contest", 2, "", "unknown argument 'contest'"},
    // Not a terminal on standard input and output: a clear message, and no screen taken.
    {"", 2, "", "needs a terminal"},
    {"--keys", 2, "", "needs a terminal"},
    {"--keys=keys.txt", 2, "", "needs a terminal"},
    // A record file that cannot be written is said before the screen is taken.
    {"--keys=no/such/dir/keys.txt", 1, "",
     "sslog: cannot write no/such/dir/keys.txt: No such file"},
    {"--keys=", 2, "", "unknown argument '--keys='"},
    {"--keysx", 2, "", "unknown argument '--keysx'"},
};

TEST(CommandLine, ArgumentsAndTheTerminalCheck) {
  test::TempDir dir;
  for (const CliCase& c : kCases) {
    int status = -1;
    const std::string base = std::string(SSLOG_BINARY) + " " + c.args + " </dev/null";
    const std::string out = test::shellOutput(base + " 2>/dev/null", &status);
    EXPECT_EQ(status, c.status) << c.args;
    const std::string err = test::shellOutput(base + " 2>&1 >/dev/null");
    if (*c.stdoutHas != '\0') {
      EXPECT_NE(out.find(c.stdoutHas), std::string::npos) << c.args << ": " << out;
    } else {
      EXPECT_EQ(out, "") << c.args;  // no escape sequences either
    }
    if (*c.stderrHas != '\0') {
      EXPECT_NE(err.find(c.stderrHas), std::string::npos) << c.args << ": " << err;
    }
  }
}

TEST(CommandLine, ALogThatCannotBeReadStopsTheStartBeforeTheScreenIsTaken) {
  test::TempDir dir;
  ASSERT_EQ(test::shellOutput("mkdir ss.dat && echo ok"), "ok\n");
  int status = -1;
  // The log is looked at before the terminal: without one the exit would be 2.
  const std::string out =
      test::shellOutput(std::string(SSLOG_BINARY) + " </dev/null 2>err", &status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(test::readFile("err"), "sslog: cannot read ss.dat: Is a directory\n");
}

// One run without a terminal: the exit status, and what it said on standard error.
struct Start {
  int status = -1;
  std::string err;
  bool wentOn() const { return status == 2 && err.find("needs a terminal") != std::string::npos; }
};
Start startWithout(const std::string& args) {
  Start s;
  test::shellOutput(std::string(SSLOG_BINARY) + " " + args + " </dev/null 2>err", &s.status);
  s.err = test::readFile("err");
  return s;
}

// The rules are settled before the terminal is needed, so a start without one shows what
// a real start would do with them: refused (1), or on to the terminal check (2).
TEST(CommandLine, TheRulesAreKeptWithTheLogAndOnlySwitchedWhenAskedFor) {
  test::TempDir dir;
  // A new contest under today's rules: remembered.
  Start s = startWithout("--rules=current");
  EXPECT_TRUE(s.wentOn()) << s.status << " " << s.err;
  EXPECT_EQ(test::readFile("ss.rules"), "current\n");
  // A log of one contact from before the choice was made, and station.conf asking for
  // today's rules: refused, and nothing written.
  ASSERT_EQ(test::shellOutput("rm ss.rules && printf '%-49s' '20  W1AW' > ss.dat && "
                              "echo 'rules = current' > station.conf && echo ok"),
            "ok\n");
  s = startWithout("");
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.err,
            "sslog: the log in ss.dat is kept under the 1990 rules, but station.conf asks for "
            "current\nsslog: to keep it under the current rules from now on, start sslog once "
            "with --switch-rules as well\n");
  EXPECT_EQ(test::readFile("ss.rules"), "");
  // Said so: the log goes on under today's rules, and is kept under them from now on.
  s = startWithout("--switch-rules");
  EXPECT_TRUE(s.wentOn()) << s.status << " " << s.err;
  EXPECT_EQ(test::readFile("ss.rules"), "current\n");
  ASSERT_EQ(test::shellOutput("rm station.conf && echo ok"), "ok\n");
  s = startWithout("");
  EXPECT_TRUE(s.wentOn()) << s.status << " " << s.err;
  s = startWithout("--rules 1990");
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.err.substr(0, s.err.find('\n')),
            "sslog: the log in ss.dat is kept under the current rules, but --rules asks for 1990");
  // A setting that names no rule set is refused, never taken for the default.
  ASSERT_EQ(test::shellOutput("echo 'rules = 1991' > station.conf && echo ok"), "ok\n");
  s = startWithout("");
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.err, "sslog: station.conf line 1: rules '1991' is not one of 1990, CURRENT\n");
  EXPECT_EQ(test::readFile("ss.rules"), "current\n");
  EXPECT_EQ(test::readFile("ss.dat").size(), 49u);
}

}  // namespace
}  // namespace sslog
