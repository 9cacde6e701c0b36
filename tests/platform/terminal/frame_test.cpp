#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/terminal/terminal_backend.h"

namespace sslog {
namespace {

struct FrameTest : ::testing::Test {
  HeadlessBackend backend;
  Machine m;
  Frame frame;
  void SetUp() override { headlessMachine(m, backend); }
  uint8_t attrAt(int row, int col) const {
    return frame.cells[static_cast<size_t>(videoOffset(m.video, row - 1, col - 1) + 1)];
  }
};

TEST_F(FrameTest, ShownPointerSwapsColoursOfItsCellOnly) {
  m.video.mem[static_cast<size_t>(videoOffset(m.video, 4, 9) + 1)] = 0x9E;  // blinking, 1 on E
  m.mouse.row = 5;
  m.mouse.col = 10;
  frameFromMachine(m, frame);
  EXPECT_EQ(attrAt(5, 10), 0x9E);  // hidden pointer: nothing changes
  m.mouse.cursorShown = true;
  frameFromMachine(m, frame);
  // Background 1 and foreground E (yellow: bright 6) trade their colours; blink and the
  // brightness bit stay where they are: 1001 1110 becomes 1110 1001.
  EXPECT_EQ(attrAt(5, 10), 0xE9);
  EXPECT_EQ(attrAt(5, 11), 0x07);
  EXPECT_EQ(m.video.mem[static_cast<size_t>(videoOffset(m.video, 4, 9) + 1)],
            0x9E);   // video untouched
  m.mouse.row = 26;  // off the screen: no cell is touched
  frameFromMachine(m, frame);
  EXPECT_EQ(frame.cells, m.video.mem);
}

TEST_F(FrameTest, CursorShapeRegistersGiveVisibilityAndStyle) {
  struct Case {
    uint8_t start, end;
    bool visible;
    CursorStyle style;
  };
  const Case cases[] = {
      {6, 7, true, CursorStyle::Underline},      // overtype on a colour card
      {4, 7, true, CursorStyle::Block},          // insert on a colour card
      {12, 13, true, CursorStyle::Underline},    // overtype on a monochrome card
      {5, 13, true, CursorStyle::Block},         // insert on a monochrome card
      {0x16, 0, false, CursorStyle::Underline},  // the editor's hidden cursor
      {0x20, 7, false, CursorStyle::Block},      // bit 5 hides it whatever the lines
  };
  videoSetCursor(m.video, 18, 45);
  for (const Case& c : cases) {
    videoSetCursorShape(m.video, c.start, c.end);
    frameFromMachine(m, frame);
    EXPECT_EQ(frame.cursorVisible, c.visible) << int(c.start) << "-" << int(c.end);
    if (c.visible) {
      EXPECT_EQ(frame.cursorStyle, c.style) << int(c.start) << "-" << int(c.end);
    }
    EXPECT_EQ(frame.cursorRow, 18);
    EXPECT_EQ(frame.cursorCol, 45);
  }
}

}  // namespace
}  // namespace sslog
