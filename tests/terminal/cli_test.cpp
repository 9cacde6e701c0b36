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

}  // namespace
}  // namespace sslog
