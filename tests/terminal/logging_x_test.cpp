// The logger in real terminal emulators under X at 80 x 25, typed at with real key events:
// one contact logged, its number corrected on the way by going back with Shift+Tab.
#include <gtest/gtest.h>

#include <string>

#include "temp_dir.h"
#include "x_session.h"

#ifdef SSLOG_HAVE_VTERM
#include "x_screen.h"
#endif

namespace sslog {
namespace {

class LoggingInX : public ::testing::TestWithParam<test::Emulator> {};

#ifdef SSLOG_HAVE_VTERM

// Where the entry row's fields stand: row 19, the number from column 34, the section from 66.
constexpr int kEntryRow = 19;
constexpr int kNumberColumn = 34;
constexpr int kSectionColumn = 66;

TEST_P(LoggingInX, AContactCorrectedWithShiftTabReachesSsDat) {
  const test::Emulator& e = GetParam();
  const std::string missing = test::missingForScreenReplay(e);
  if (!missing.empty())
    GTEST_SKIP() << "not installed: " << missing << ": the " << e.name
                 << " logging test cannot run";
  test::TempDir dir;
  test::XSession x(e, dir.path(), test::loggerUnderScript());
  std::string why;
  ASSERT_TRUE(x.ready(why)) << why << "\n" << x.emulatorLog();
  test::ScreenReplay screen(dir.path() + "/typescript");
  ASSERT_TRUE(test::answerUtcDialogue(x, screen)) << screen.text();
  x.type("20");
  x.key("Return");
  x.type("w1aw");
  for (const char* field : {"12", "a", "72", "ct"}) {
    x.key("Return");
    x.type(field);
  }
  ASSERT_TRUE(
      test::waitUntil([&] { return screen.cells(kEntryRow, kSectionColumn, 2) == "ct"; }, 5000))
      << screen.text();
  // Back from the section: the check, the precedence, then the number.
  for (int i = 0; i < 3; ++i) x.keys({"keydown 50", "key Tab", "keyup 50"});
  const std::pair<int, int> numberField{kEntryRow, kNumberColumn};
  EXPECT_TRUE(test::waitUntil([&] { return screen.cursor() == numberField; }, 5000))
      << "cursor at row " << screen.cursor().first << " column " << screen.cursor().second << "\n"
      << screen.text();
  x.type("34");  // over the 12
  x.key("F1");
  // The next form stands ready for contact 2.
  EXPECT_TRUE(screen.waitFor("║20  ║        ║           ║2    ║")) << screen.text();
  x.key("Escape");
  ASSERT_TRUE(screen.waitFor("Take a break")) << screen.text();
  x.type("y");
  ASSERT_TRUE(test::waitUntil([&] { return test::readFile(dir.path() + "/code") == "0\n"; }, 5000))
      << screen.text();
  const std::string log = test::readFile(dir.path() + "/ss.dat");
  ASSERT_EQ(log.size(), 49u) << log;
  EXPECT_EQ(log.substr(0, 30), "20  W1AW      34   A72CT  1   ");
}

#else

TEST_P(LoggingInX, NeedsLibvterm) {
  GTEST_SKIP() << "libvterm-dev is not installed: the " << GetParam().name
               << " screen cannot be read back";
}

#endif

INSTANTIATE_TEST_SUITE_P(Emulators, LoggingInX, ::testing::ValuesIn(test::emulators()),
                         [](const ::testing::TestParamInfo<test::Emulator>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace sslog
