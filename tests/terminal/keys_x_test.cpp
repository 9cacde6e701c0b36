// `sslog --keys=FILE` in real terminal emulators under X at 80 x 25, the keys pressed as
// real X key events: what each terminal delivers of the keys the logger uses, read back from
// the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_dir.h"
#include "x_session.h"

namespace sslog {
namespace {

// What arrives in one terminal where it cannot send what the logger wants.
struct Instead {
  const char* terminal;
  const char* line;  // nullptr: nothing arrives at all
};

struct XKeyCase {
  const char* name;
  std::vector<std::string> xdotool;
  const char* line;  // what the logger must receive: the key line after its count
  std::vector<Instead> instead;
};

// Shift bits: 0x01 right Shift, 0x02 left Shift, 0x04 Ctrl, 0x08 Alt; the locks are off.
// The Shift keys go by their X keycodes, 50 left and 62 right: by the name Shift_R xdotool
// presses the left Shift along with the right one.
const std::vector<XKeyCase> kKeys = {
    {"F1", {"key F1"}, "scan  59  char   0  flags 00000000", {}},
    {"F10", {"key F10"}, "scan  68  char   0  flags 00000000", {}},
    // st sends ESC [ J, its own form of Ctrl+End.
    {"Ctrl+End", {"key ctrl+End"}, "scan 117  char   0  flags 00000100  Ctrl", {}},
    {"Shift+Tab",
     {"keydown 50", "key Tab", "keyup 50"},
     "scan  15  char   0  flags 00000010  LShift",
     {}},
    // urxvt and st send Shift+Enter as a plain CR: the Shift is lost before the logger.
    {"left Shift+Enter",
     {"keydown 50", "key Return", "keyup 50"},
     "scan  28  char  13  flags 00000010  LShift",
     {{"urxvt", "scan  28  char  13  flags 00000000"},
      {"st", "scan  28  char  13  flags 00000000"}}},
    // Only the kitty protocol tells the sides apart; modifyOtherKeys says "Shift", which
    // counts as the left one.
    {"right Shift+Enter",
     {"keydown 62", "key Return", "keyup 62"},
     "scan  28  char  13  flags 00000001  RShift",
     {{"xterm", "scan  28  char  13  flags 00000010  LShift"},
      {"urxvt", "scan  28  char  13  flags 00000000"},
      {"st", "scan  28  char  13  flags 00000000"}}},
    {"Alt+1", {"key alt+1"}, "scan 120  char   0  flags 00001000  Alt", {}},
    {"Up", {"key Up"}, "scan  72  char   0  flags 00000000", {}},
    {"Home", {"key Home"}, "scan  71  char   0  flags 00000000", {}},
    // Keypad 5 with Num Lock off (X keycode 84, KP_Begin). urxvt sends nothing for it
    // unless the application keypad is on (ESC =), when it sends ESC O u.
    {"keypad 5", {"key 84"}, "scan  76  char   0  flags 00000000", {{"urxvt", nullptr}}},
    {"Escape", {"key Escape"}, "scan   1  char  27  flags 00000000", {}},
};

// The line `terminal` delivers for a key, or nullptr when it delivers none.
const char* expectedIn(const XKeyCase& k, const std::string& terminal) {
  for (const Instead& i : k.instead) {
    if (terminal == i.terminal) return i.line;
  }
  return k.line;
}

// The key lines of the record file without their counts ("#12   "), trailing blanks off.
std::vector<std::string> keyLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.rfind("#", 0) != 0 || line.size() < 6) continue;
    line.erase(0, 6);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

class KeysInX : public ::testing::TestWithParam<test::Emulator> {};

TEST_P(KeysInX, EachKeyArrivesAsTheTerminalCanSendIt) {
  const test::Emulator& e = GetParam();
  const std::string missing = test::missingXTools(e);
  if (!missing.empty())
    GTEST_SKIP() << "not installed: " << missing << ": the " << e.name << " key test cannot run";
  test::TempDir dir;
  test::XSession x(e, dir.path(), std::string(SSLOG_BINARY) + " --keys=keys.txt; echo $? > code");
  std::string why;
  ASSERT_TRUE(x.ready(why)) << why << "\n" << x.emulatorLog();
  EXPECT_EQ(x.size(), "25 80");
  const std::string file = dir.path() + "/keys.txt";
  // Keys sent before the terminal answered the start-up queries would come in plainer forms.
  const std::string protocol = std::string("input protocol: ") + e.protocol + "\n";
  ASSERT_TRUE(test::waitUntil(
      [&] { return test::readFile(file).find(protocol) != std::string::npos; }, 10000))
      << test::readFile(file);
  std::vector<std::string> expected;
  for (const XKeyCase& k : kKeys) {
    x.keys(k.xdotool);
    if (const char* line = expectedIn(k, e.name)) expected.push_back(line);
  }
  // ESC comes last, once its time-out has passed.
  ASSERT_TRUE(test::waitUntil(
      [&] {
        const std::vector<std::string> got = keyLines(test::readFile(file));
        return !got.empty() && got.back() == kKeys.back().line;
      },
      5000))
      << test::readFile(file);
  EXPECT_EQ(keyLines(test::readFile(file)), expected) << test::readFile(file);
  x.key("Escape");  // twice in a row ends the check
  EXPECT_TRUE(test::waitUntil([&] { return test::readFile(dir.path() + "/code") == "0\n"; }, 5000))
      << test::readFile(file);
}

INSTANTIATE_TEST_SUITE_P(Emulators, KeysInX, ::testing::ValuesIn(test::emulators()),
                         [](const ::testing::TestParamInfo<test::Emulator>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace sslog
