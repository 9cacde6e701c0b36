/*
 * Loads the key buffer or the pointer's state, calls GetKeyOrMouse through poll(), and checks both
 * of its outputs: the returned string and the event fields of p. ScanCode and AsciiCode serve two
 * purposes, a key's codes or, while a button is down, the pointer's column and row. A waiting key
 * comes before a held button.
 */
#include "picklist/key_mouse.h"

#include <gtest/gtest.h>

#include <string>

#include "pick_rig.h"
#include "picklist/mouse_layer.h"

namespace sslog {
namespace {

class GetKeyOrMouseTest : public test::PickRig {
 protected:
  // The pointer is shown, as the pick list shows it while it polls: clicks are taken.
  GetKeyOrMouseTest() { ShowMouse(pl); }
  std::string poll() {
    // Starts non-empty, so that a call which leaves the string alone fails where "" is expected.
    std::string key = "stale";
    GetKeyOrMouse(pl, p, key, 0);
    return key;
  }
};

struct KeyCase {
  const char* what;
  uint16_t word;
  uint8_t flags;
  int16_t scan, ascii, shift;
  std::string key;
};

TEST_F(GetKeyOrMouseTest, KeysComeOutUniform) {
  // A key without a character, whether its low byte is 0 or 0xE0, gives two bytes, NUL and scan;
  // the brace form keeps the NUL that a plain literal would end at. Alt with a digit has 118 taken
  // off its scan: 120 gives 2, 129 gives 11.
  const KeyCase cases[] = {
      {"a character", keyWord(30, 'a'), 0, 30, 'a', 0, "a"},
      {"Enter", keyWord(28, 13), 0, 28, 13, 0, "\r"},
      {"keypad Enter", keyWord(0xE0, 13), 0, 28, 13, 0, "\r"},
      {"grey Up", keyWord(72, 0xE0), 0, 72, 0, 0, std::string{'\0', 72}},
      {"keypad Up", keyWord(72, 0), 0, 72, 0, 0, std::string{'\0', 72}},
      {"grey Del with Ctrl", keyWord(83, 0xE0), kFlagCtrl, 83, 0, 4, std::string{'\0', 83}},
      {"F5", keyWord(63, 0), 0, 63, 0, 0, std::string{'\0', 63}},
      {"Alt+1", keyWord(120, 0), kFlagAlt, 2, 0, 8, std::string{'\0', 2}},
      {"Alt+0", keyWord(129, 0), kFlagAlt, 11, 0, 8, std::string{'\0', 11}},
      {"Ctrl-Break", 0, kFlagCtrl, 70, 0, 4, std::string{'\0', 70}},
      // Only Shift, Ctrl and Alt come through; the lock and Insert bits do not.
      {"Shift+A with the locks on", keyWord(30, 'A'),
       kFlagLeftShift | kFlagNumLock | kFlagCapsLock | kFlagInsert | kFlagScrollLock, 30, 'A', 2,
       "A"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    keyboardStore(m.keyboard, c.word, c.flags);
    const std::string key = poll();
    EXPECT_EQ(p.ScanCode, c.scan);
    EXPECT_EQ(p.AsciiCode, c.ascii);
    EXPECT_EQ(p.ShiftState, c.shift);
    EXPECT_EQ(p.LeftButton, 0);
    EXPECT_EQ(p.RightButton, 0);
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(m.keyboard.count, 0);  // taken out of the buffer
  }
}

TEST_F(GetKeyOrMouseTest, AKeyWhileAButtonIsHeldIsTheKey) {
  mouseReport(m.mouse, 6, 30, 1);
  keyboardStore(m.keyboard, keyWord(28, 13), 0);
  EXPECT_EQ(poll(), "\r");
  EXPECT_EQ(p.ScanCode, 28);
  EXPECT_EQ(p.AsciiCode, 13);
  EXPECT_EQ(p.LeftButton, 0);
  EXPECT_EQ(p.MouseState, 0);
  // The next look sees the button still held.
  EXPECT_EQ(poll(), "");
  EXPECT_EQ(p.LeftButton, 1);
  EXPECT_EQ(p.ScanCode, 30);
  EXPECT_EQ(p.AsciiCode, 6);
}

TEST_F(GetKeyOrMouseTest, AButtonHeldAtRow13IsNoEnterKey) {
  mouseReport(m.mouse, 13, 1, 1);
  EXPECT_EQ(poll(), "");
  // Row 13 equals Enter's character code, so only the empty string and LeftButton tell the two
  // apart.
  EXPECT_EQ(p.AsciiCode, 13);
  EXPECT_EQ(p.ScanCode, 1);
  EXPECT_EQ(p.LeftButton, 1);
  EXPECT_EQ(p.ShiftState, 0);
}

TEST_F(GetKeyOrMouseTest, NothingClearsEveryField) {
  // Filled with 9 so that a field the call does not write shows; the pointer's place, 20,20, must
  // not come through either.
  p.ScanCode = p.AsciiCode = p.ShiftState = p.LeftButton = p.RightButton = 9;
  mouseReport(m.mouse, 20, 20, 0);
  EXPECT_EQ(poll(), "");
  EXPECT_EQ(p.ScanCode, 0);
  EXPECT_EQ(p.AsciiCode, 0);
  EXPECT_EQ(p.ShiftState, 0);
  EXPECT_EQ(p.LeftButton, 0);
  EXPECT_EQ(p.RightButton, 0);
  EXPECT_EQ(p.MouseState, 0);
}

TEST_F(GetKeyOrMouseTest, AScriptedClickIsSeenAsPressThenRelease) {
  b.click(4, 12, 2);
  EXPECT_EQ(poll(), "");
  // The right button reads as 2, its bit in the button mask, not as 1.
  EXPECT_EQ(p.RightButton, 2);
  EXPECT_EQ(p.ScanCode, 12);
  EXPECT_EQ(p.AsciiCode, 4);
  EXPECT_EQ(poll(), "");
  EXPECT_EQ(p.RightButton, 0);
  EXPECT_EQ(p.ScanCode, 0);
}

}  // namespace
}  // namespace sslog
