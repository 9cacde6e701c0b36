// A screen over the logging screen: the rows and the cursor come back as they were, the
// clock stops for the while and runs on afterwards, and the closing key is cleared.
#include "toolkit/modal_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"
#include "toolkit/background.h"
#include "toolkit/system_probe.h"
#include "toolkit/text_output.h"

namespace sslog {
namespace {

class ModalScreenTest : public ::testing::Test {
 protected:
  ModalScreenTest() {
    headlessMachine(m, b);
    ToolkitAttach(tk, m);
    SystemProbe(tk, p);
    // Something to cover: every row names itself, in a colour of its own.
    for (int16_t row = 1; row <= 25; ++row) {
      p.Row = row;
      p.Column = 1;
      p.TextAttr = static_cast<int16_t>(row);
      PrintAt(tk, "row " + std::to_string(row) + std::string(74, '.'), p);
    }
  }

  HeadlessBackend b;
  Machine m;
  Toolkit tk;
  ToolkitParams p;
};

TEST_F(ModalScreenTest, RowsCursorPlaceAndClockComeBack) {
  p.Row = 5;
  p.Column = 25;
  p.ClockAttr = 0x4E;
  p.Param1 = 3;
  ClockOn(tk, p);
  videoSetCursor(m.video, 18, 45);
  videoSetCursorShape(m.video, 6, 7);
  p.Row = 19;
  p.Column = 46;
  p.ShadowAttr = 8;  // left by an earlier box: must not widen what is saved
  p.ShadowWidth = 2;
  p.ShadowHeight = 1;
  const std::string before = screenRowsText(m);
  const std::string attrs = screenAttrHex(m, 8, 1, 80) + screenAttrHex(m, 16, 1, 80);

  ModalScreen modal = ModalOpen(tk, p, 8, 15);
  EXPECT_FALSE(tk.background.clockOn);
  EXPECT_EQ(p.Row, 19);
  EXPECT_EQ(p.Column, 46);
  // The caller draws over the rows and moves the cursor.
  for (int16_t row = 8; row <= 15; ++row) {
    p.Row = row;
    p.Column = 1;
    p.TextAttr = 0x17;
    PrintAt(tk, std::string(80, 'x'), p);
  }
  videoSetCursor(m.video, 0, 0);
  videoSetCursorShape(m.video, 0x20, 0);
  p.Row = 3;
  p.Column = 3;
  p.AsciiCode = 27;
  ModalClose(tk, p, modal);

  EXPECT_EQ(screenRowsText(m), before);
  EXPECT_EQ(screenAttrHex(m, 8, 1, 80) + screenAttrHex(m, 16, 1, 80), attrs);
  EXPECT_EQ(m.video.cursorRow, 18);
  EXPECT_EQ(m.video.cursorCol, 45);
  EXPECT_EQ(m.video.cursorStart, 6);
  EXPECT_EQ(m.video.cursorEnd, 7);
  EXPECT_EQ(p.Row, 19);
  EXPECT_EQ(p.Column, 46);
  EXPECT_EQ(p.AsciiCode, 0);
  EXPECT_TRUE(tk.background.clockOn);
  EXPECT_EQ(tk.background.clockRow, 5);
  EXPECT_EQ(tk.background.clockColumn, 25);
  // The saved block is given back.
  for (const auto& block : tk.saved.blocks) EXPECT_TRUE(block.empty());
}

TEST_F(ModalScreenTest, AClockThatWasOffStaysOff) {
  ModalScreen modal = ModalOpen(tk, p, 1, 25);
  ModalClose(tk, p, modal);
  EXPECT_FALSE(tk.background.clockOn);
}

}  // namespace
}  // namespace sslog
