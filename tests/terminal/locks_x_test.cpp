// The lock keys in kitty under X, pressed with real key events: the indicators on row 15
// follow each press of Caps Lock and Num Lock, off as well as on, with no other key after.
#include <gtest/gtest.h>

#include <string>

#include "temp_dir.h"
#include "x_session.h"

#ifdef SSLOG_HAVE_VTERM
#include "x_screen.h"
#endif

namespace sslog {
namespace {

#ifdef SSLOG_HAVE_VTERM

TEST(LocksInKitty, TheIndicatorsFollowEachPressOfTheLockKeys) {
  const test::Emulator& kitty = test::emulatorNamed("kitty");
  const std::string missing = test::missingForScreenReplay(kitty);
  if (!missing.empty())
    GTEST_SKIP() << "not installed: " << missing << ": the kitty lock-key test cannot run";
  test::TempDir dir;
  test::XSession x(kitty, dir.path(), test::loggerUnderScript());
  std::string why;
  ASSERT_TRUE(x.ready(why)) << why << "\n" << x.emulatorLog();
  test::ScreenReplay screen(dir.path() + "/typescript");
  ASSERT_TRUE(test::answerUtcDialogue(x, screen)) << screen.text();
  x.type("20");
  x.key("Return");
  const auto shows = [&](const std::string& indicators) {
    return test::waitUntil([&] { return screen.cells(15, 67, 11) == indicators; }, 5000);
  };
  ASSERT_TRUE(shows("           ")) << screen.text();
  const struct {
    const char* key;
    const char* shown;
  } steps[] = {
      {"Caps_Lock", "Cap        "},
      {"Num_Lock", "Cap Num    "},
      {"Caps_Lock", "    Num    "},
      {"Num_Lock", "           "},
  };
  for (const auto& step : steps) {
    x.key(step.key);
    EXPECT_TRUE(shows(step.shown)) << step.key << ": " << screen.cells(15, 67, 11);
  }
  x.key("Escape");
  ASSERT_TRUE(screen.waitFor("Take a break")) << screen.text();
  x.type("y");
  EXPECT_TRUE(test::waitUntil([&] { return test::readFile(dir.path() + "/code") == "0\n"; }, 5000))
      << screen.text();
}

#else

TEST(LocksInKitty, NeedsLibvterm) {
  GTEST_SKIP() << "libvterm-dev is not installed: the kitty screen cannot be read back";
}

#endif

}  // namespace
}  // namespace sslog
