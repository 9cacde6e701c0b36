// `sslog --keys` in tmux at 80 x 25: what a real terminal delivers reaches the program as
// the BIOS key words the logger compares against.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "temp_dir.h"
#include "tmux_session.h"

namespace sslog {
namespace {

struct KeyCase {
  const char* tmuxKey;
  int scan;
  int ch;
  int flagsMask;   // the flag bits that must be set (BIOS: 1 left Shift, 3 Alt ...)
  int flagsClear;  // and the ones that must not
};

// Shift bits: 0x01 right Shift, 0x02 left Shift, 0x04 Ctrl, 0x08 Alt.
const KeyCase kKeys[] = {
    {"F1", 59, 0, 0, 0x0F},        {"F2", 60, 0, 0, 0x0F},     {"F3", 61, 0, 0, 0x0F},
    {"F4", 62, 0, 0, 0x0F},        {"F5", 63, 0, 0, 0x0F},     {"F6", 64, 0, 0, 0x0F},
    {"F7", 65, 0, 0, 0x0F},        {"F8", 66, 0, 0, 0x0F},     {"F9", 67, 0, 0, 0x0F},
    {"F10", 68, 0, 0, 0x0F},       {"Up", 72, 0, 0, 0x0F},     {"Down", 80, 0, 0, 0x0F},
    {"PPage", 73, 0, 0, 0x0F},     {"NPage", 81, 0, 0, 0x0F},  {"Home", 71, 0, 0, 0x0F},
    {"End", 79, 0, 0, 0x0F},       {"IC", 82, 0, 0, 0x0F},     {"DC", 83, 0, 0, 0x0F},
    {"C-Left", 115, 0, 0x04, 0},   {"C-Right", 116, 0, 0x04, 0}, {"C-End", 117, 0, 0x04, 0},
    {"BTab", 15, 0, 0x02, 0},      {"Enter", 28, 13, 0, 0x0F}, {"M-1", 120, 0, 0x08, 0},
    {"S-Enter", 28, 13, 0x02, 0x01},
};

std::string expectedLine(int count, int scan, int ch) {
  char text[64];
  std::snprintf(text, sizeof text, "#%-4d scan %3d  char %3d  flags ", count, scan, ch);
  return text;
}

// The flags of the line that starts with `prefix`, as the eight binary digits shown.
int flagsOnScreen(const std::string& screen, const std::string& prefix) {
  const size_t at = screen.find(prefix);
  if (at == std::string::npos) return -1;
  const std::string bits = screen.substr(at + prefix.size(), 8);
  int flags = 0;
  for (const char b : bits) flags = flags * 2 + (b == '1');
  return flags;
}

TEST(KeysInTmux, EveryKeyTheLoggerUsesArrivesAsItsBiosCode) {
  if (!test::haveTmux()) GTEST_SKIP() << "tmux is not installed: the real-terminal key test cannot run";
  test::TempDir dir;
  // The shell around the logger writes its exit code where the test can read it.
  test::TmuxSession tmux(dir.path(), "sh -c '" + std::string(SSLOG_BINARY) +
                                         " --keys; echo $? > code; exec sleep 60'");
  // modifyOtherKeys is asked for once the terminal answered the start-up queries; keys
  // sent before that would arrive in their plain forms.
  ASSERT_TRUE(tmux.waitFor("input protocol: legacy, modifyOtherKeys asked")) << tmux.screen();
  int count = 0;
  for (const KeyCase& k : kKeys) {
    tmux.send(k.tmuxKey);
    const std::string prefix = expectedLine(++count, k.scan, k.ch);
    ASSERT_TRUE(tmux.waitFor(prefix, 3000)) << k.tmuxKey << " expected " << prefix << "\n"
                                             << tmux.screen();
    const int flags = flagsOnScreen(tmux.screen(), prefix);
    EXPECT_EQ(flags & k.flagsMask, k.flagsMask) << k.tmuxKey << " flags " << flags;
    EXPECT_EQ(flags & k.flagsClear, 0) << k.tmuxKey << " flags " << flags;
  }
  // ESC is the ESC key once its time-out has passed; twice in a row ends the check.
  tmux.send("Escape");
  ASSERT_TRUE(tmux.waitFor(expectedLine(++count, 1, 27))) << tmux.screen();
  tmux.send("Escape");
  EXPECT_TRUE(test::TmuxSession::waitForExitCode(dir.path(), "0"))
      << "exit code: " << test::readFile(dir.path() + "/code") << "\n" << tmux.screen();
}

// Typing far ahead of the program (a paste) fills the 16-key buffer; the rest waits in
// the backend and arrives in order, none lost.
TEST(KeysInTmux, TypeAheadBeyondTheBufferArrivesWhole) {
  if (!test::haveTmux()) GTEST_SKIP() << "tmux is not installed: the type-ahead test cannot run";
  test::TempDir dir;
  test::TmuxSession tmux(dir.path(), std::string(SSLOG_BINARY) + " --keys");
  ASSERT_TRUE(tmux.waitFor("input protocol: legacy, modifyOtherKeys asked")) << tmux.screen();
  const std::string text = "abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnopqrstuvwxyz";
  tmux.send("-l " + text);
  // The last key is the 62nd, a 'z' (scan 44, char 122); the one before it a 'y'.
  ASSERT_TRUE(tmux.waitFor(expectedLine(62, 44, 122))) << tmux.screen();
  EXPECT_NE(tmux.screen().find(expectedLine(61, 21, 121)), std::string::npos) << tmux.screen();
}


// A paste start whose end never comes, and a string left open, do not take the keyboard.
TEST(KeysInTmux, AStrayPasteStartOrAnOpenStringLeavesTheKeysWorking) {
  if (!test::haveTmux()) GTEST_SKIP() << "tmux is not installed: the stray-input test cannot run";
  test::TempDir dir;
  test::TmuxSession tmux(dir.path(), std::string(SSLOG_BINARY) + " --keys");
  ASSERT_TRUE(tmux.waitFor("input protocol: legacy, modifyOtherKeys asked")) << tmux.screen();
  // An OSC with Enter in the same write: the control ends the string and is a key.
  tmux.send("-H 1b 5d 30 3b 74 69 74 6c 65 0d");
  ASSERT_TRUE(tmux.waitFor(expectedLine(1, 28, 13))) << tmux.screen();
  // ESC [ 200 ~ alone. Keys pressed within the paste's silence are pasted text; F1 is
  // pressed until the silence has ended the paste and it comes as F1.
  tmux.send("-H 1b 5b 32 30 30 7e");
  bool f1 = false;
  for (int tries = 0; tries < 20 && !f1; ++tries) {
    tmux.send("F1");
    f1 = tmux.waitFor("scan  59  char   0", 250);
  }
  EXPECT_TRUE(f1) << tmux.screen();
  tmux.send("Escape");
  EXPECT_TRUE(tmux.waitFor("scan   1  char  27")) << tmux.screen();
}

}  // namespace
}  // namespace sslog
