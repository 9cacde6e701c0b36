// The mouse through a real terminal: SGR mouse reports written into tmux's pane as raw
// bytes reach F5's list, where a click on a line and a drag of the scroll bar's thumb move
// the highlight, and Enter then corrects the contact chosen.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "numbered_contacts.h"
#include "temp_dir.h"
#include "tmux_session.h"

namespace sslog {
namespace {

// Thirty contacts K1..K30: F5 shows the page of 27..30 with the bar in column 80.
void writeLog(const std::string& dir) {
  std::ofstream(dir + "/ss.dat", std::ios::binary) << test::numberedLog(30);
}

// An SGR mouse report (ESC [ < b ; column ; row M or m) as send-keys -H arguments.
std::string sgr(int button, int column, int row, bool press) {
  char text[32];
  std::snprintf(text, sizeof text, "\033[<%d;%d;%d%c", button, column, row, press ? 'M' : 'm');
  std::string hex = "-H";
  for (const char* c = text; *c != '\0'; ++c) {
    char byte[4];
    std::snprintf(byte, sizeof byte, " %02x", static_cast<unsigned char>(*c));
    hex += byte;
  }
  return hex;
}

constexpr int kLeftButton = 0;
constexpr int kDragWithLeft = 32;  // motion with the left button held

struct MouseCase {
  const char* name;
  std::vector<std::string> reports;
  const char* chosen;  // the call the form shows after Enter
};

class MouseInTmux : public ::testing::TestWithParam<MouseCase> {};

TEST_P(MouseInTmux, MovesTheListsHighlight) {
  if (!test::haveTmux()) GTEST_SKIP() << "tmux is not installed: the mouse test cannot run";
  test::TempDir dir;
  writeLog(dir.path());
  test::TmuxSession tmux(dir.path(), std::string(SSLOG_BINARY));
  ASSERT_TRUE(tmux.startContest()) << tmux.screen();
  tmux.send("-l 20");
  tmux.send("Enter");
  ASSERT_TRUE(tmux.waitFor("║20  ║        ║           ║31   ║")) << tmux.screen();
  tmux.send("F5");
  ASSERT_TRUE(tmux.waitFor("K30")) << tmux.screen();
  for (const std::string& r : GetParam().reports) tmux.send(r);
  tmux.send("Enter");
  const std::string form = std::string("║  A  ║") + GetParam().chosen;
  EXPECT_TRUE(tmux.waitFor(form)) << tmux.screen();
  tmux.send("Escape");
}

// The terminal reports the mouse only while F5's list, which reads it, is on screen: on the
// logging screen the terminal's own selection and copy work. (tmux's "any" flag stands for
// every kind of mouse reporting, buttons and drags among them.)
TEST(MouseReporting, IsOnOnlyWhileTheListIsOnScreen) {
  if (!test::haveTmux()) GTEST_SKIP() << "tmux is not installed: the mouse test cannot run";
  test::TempDir dir;
  writeLog(dir.path());
  test::TmuxSession tmux(dir.path(), std::string(SSLOG_BINARY));
  ASSERT_TRUE(tmux.startContest()) << tmux.screen();
  const std::string flags = "#{mouse_any_flag}#{mouse_button_flag}#{mouse_sgr_flag}";
  const auto reporting = [&](const char* expected) {
    return test::TmuxSession::waitUntil([&] { return tmux.format(flags) == expected; }, 5000);
  };
  tmux.send("-l 20");
  tmux.send("Enter");
  ASSERT_TRUE(tmux.waitFor("║20  ║        ║           ║31   ║")) << tmux.screen();
  EXPECT_TRUE(reporting("000")) << tmux.format(flags);
  tmux.send("F5");
  ASSERT_TRUE(tmux.waitFor("Select Item to Edit")) << tmux.screen();
  EXPECT_TRUE(reporting("111")) << tmux.format(flags);
  tmux.send("Escape");
  ASSERT_TRUE(tmux.waitFor("Logging QSO")) << tmux.screen();
  EXPECT_TRUE(reporting("000")) << tmux.format(flags);
  // Again, a contact chosen with the mouse: reporting goes off as the correction begins.
  tmux.send("F5");
  ASSERT_TRUE(tmux.waitFor("Select Item to Edit")) << tmux.screen();
  EXPECT_TRUE(reporting("111")) << tmux.format(flags);
  tmux.send(sgr(kLeftButton, 20, 3, true));
  tmux.send(sgr(kLeftButton, 20, 3, false));
  tmux.send("Enter");
  ASSERT_TRUE(tmux.waitFor("║  A  ║K28 ")) << tmux.screen();
  EXPECT_TRUE(reporting("000")) << tmux.format(flags);
  tmux.send("Escape");
}

INSTANTIATE_TEST_SUITE_P(
    F5, MouseInTmux,
    ::testing::Values(
        // The second line of the page, contact 28, pressed and released.
        MouseCase{"ClickOnALine",
                  {sgr(kLeftButton, 20, 3, true), sgr(kLeftButton, 20, 3, false)},
                  "K28 "},
        // The last line of the page and of the list, the newest contact.
        MouseCase{"ClickOnTheLastLine",
                  {sgr(kLeftButton, 20, 5, true), sgr(kLeftButton, 20, 5, false)},
                  "K30 "},
        // The thumb taken from the trough's foot up to its head: the list's first line.
        MouseCase{"DragOfTheThumb",
                  {sgr(kLeftButton, 80, 13, true), sgr(kDragWithLeft, 80, 8, true),
                   sgr(kDragWithLeft, 80, 3, true), sgr(kLeftButton, 80, 3, false)},
                  "K1 "}),
    [](const ::testing::TestParamInfo<MouseCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace sslog
