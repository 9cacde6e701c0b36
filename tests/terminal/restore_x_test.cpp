// In xterm under X: the terminal settings and the cursor shape are what they were before the
// logger ran. The shape is read back from xterm itself (DECRQSS) in the same terminal.
#include <gtest/gtest.h>

#include <string>

#include "temp_dir.h"
#include "x_session.h"

#ifdef SSLOG_HAVE_VTERM
#include "x_screen.h"
#endif

namespace sslog {
namespace {

// The shell function that notes xterm's cursor shape (its DECRQSS answer) in a file.
constexpr char kShapeFunction[] = R"(
shape() {
  local saved reply
  saved=$(stty -g)
  stty raw -echo
  printf '\033P$q q\033\\'
  IFS= read -r -t 2 -d '\' reply
  stty "$saved"
  printf '%s' "$reply" > "$1"
}
)";

// run.sh notes the settings and the cursor shape, after first setting a shape that is not
// xterm's default (4: a steady underline), runs the key check and notes both again.
std::string aroundTheKeyCheck() {
  return std::string(kShapeFunction) + R"(
stty -g > stty.before
printf '\033[4 q'
shape shape.before
)" + SSLOG_BINARY +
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

#ifdef SSLOG_HAVE_VTERM
// run.sh sets the cursor style, notes it, runs the logger under script(1) (whose copy of the
// screen the test reads) and notes the style again once the logger has ended.
std::string aroundTheLogger(int style) {
  return std::string(kShapeFunction) + "printf '\\033[" + std::to_string(style) +
         " q'\nshape shape.before\n" + test::loggerUnderScript() + "\nshape shape.after\n";
}

// A style the logger never uses itself (6, a steady bar) comes back as it was at the end,
// after the field editor has shown its own underline.
TEST(RestoreInXterm, TheCursorStyleOfTheTerminalComesBackAfterTheLogger) {
  const test::Emulator& xterm = test::emulatorNamed("xterm");
  const std::string missing = test::missingForScreenReplay(xterm);
  if (!missing.empty())
    GTEST_SKIP() << "not installed: " << missing << ": the xterm restore test cannot run";
  test::TempDir dir;
  test::XSession x(xterm, dir.path(), aroundTheLogger(6));
  std::string why;
  ASSERT_TRUE(x.ready(why)) << why << "\n" << x.emulatorLog();
  const auto fileHas = [&](const std::string& path, const std::string& text) {
    return test::waitUntil([&] { return test::readFile(path).find(text) != std::string::npos; },
                           10000);
  };
  ASSERT_TRUE(fileHas(dir.path() + "/shape.before", "$r")) << "xterm gave no cursor shape";
  EXPECT_EQ(test::readFile(dir.path() + "/shape.before"), "\x1bP1$r6 q\x1b");
  test::ScreenReplay screen(dir.path() + "/typescript");
  ASSERT_TRUE(test::answerUtcDialogue(x, screen)) << screen.text();
  x.type("20");
  x.key("Return");
  x.type("w");
  ASSERT_TRUE(test::waitUntil([&] { return screen.cells(19, 46, 1) == "w"; }, 5000))
      << screen.text();
  x.key("Escape");
  ASSERT_TRUE(screen.waitFor("Take a break")) << screen.text();
  x.type("y");
  ASSERT_TRUE(fileHas(dir.path() + "/code", "0")) << screen.text();
  ASSERT_TRUE(fileHas(dir.path() + "/shape.after", "$r")) << "xterm gave no cursor shape";
  EXPECT_EQ(test::readFile(dir.path() + "/shape.after"), "\x1bP1$r6 q\x1b");
}
#endif

}  // namespace
}  // namespace sslog
