// In xterm under X: the terminal settings and the cursor shape are what they were before the
// logger ran. The shape is read back from xterm itself (DECRQSS) in the same terminal.
#include <gtest/gtest.h>

#include <string>

#include "temp_dir.h"
#include "x_session.h"

namespace sslog {
namespace {

// run.sh notes the settings and the cursor shape, after first setting a shape that is not
// xterm's default (4: a steady underline), runs the key check and notes both again.
std::string aroundTheKeyCheck() {
  return std::string(R"(
shape() {
  local saved reply
  saved=$(stty -g)
  stty raw -echo
  printf '\033P$q q\033\\'
  IFS= read -r -t 2 -d '\' reply
  stty "$saved"
  printf '%s' "$reply" > "$1"
}
stty -g > stty.before
printf '\033[4 q'
shape shape.before
)") + SSLOG_BINARY +
         R"( --keys=keys.txt; echo $? > code
stty -g > stty.after
shape shape.after
)";
}

TEST(RestoreInXterm, SettingsAndCursorShapeComeBack) {
  const test::Emulator& xterm = test::emulatorNamed("xterm");
  const std::string missing = test::missingXTools(xterm);
  if (!missing.empty())
    GTEST_SKIP() << "not installed: " << missing << ": the xterm restore test cannot run";
  test::TempDir dir;
  test::XSession x(xterm, dir.path(), aroundTheKeyCheck());
  std::string why;
  ASSERT_TRUE(x.ready(why)) << why << "\n" << x.emulatorLog();
  const std::string keys = dir.path() + "/keys.txt";
  const auto fileHas = [&](const std::string& path, const std::string& text) {
    return test::waitUntil([&] { return test::readFile(path).find(text) != std::string::npos; },
                           10000);
  };
  ASSERT_TRUE(fileHas(keys, "input protocol: modifyOtherKeys")) << test::readFile(keys);
  // xterm's answer: valid (1), the shape just set.
  EXPECT_EQ(test::readFile(dir.path() + "/shape.before"), "\x1bP1$r4 q\x1b");
  x.key("Escape");
  ASSERT_TRUE(fileHas(keys, "scan   1  char  27")) << test::readFile(keys);
  x.key("Escape");
  ASSERT_TRUE(fileHas(dir.path() + "/code", "0\n")) << test::readFile(keys);
  ASSERT_TRUE(fileHas(dir.path() + "/shape.after", "$r")) << "xterm gave no cursor shape";
  const std::string before = test::readFile(dir.path() + "/stty.before");
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(test::readFile(dir.path() + "/stty.after"), before);
  EXPECT_EQ(test::readFile(dir.path() + "/shape.after"),
            test::readFile(dir.path() + "/shape.before"));
}

}  // namespace
}  // namespace sslog
