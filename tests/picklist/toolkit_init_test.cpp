/*
 * Checks what the start-up leaves in the parameter block, the toolkit and the mouse for different
 * video modes, with a mouse and without. Each check builds its own InitRig, whose constructor runs
 * the whole start-up, so a test body mostly reads results. The last two tests are a pair: the same
 * mode, with only the mouse differing.
 */
#include "toolkit/toolkit_init.h"

#include <gtest/gtest.h>

#include "picklist/mouse_layer.h"
#include "picklist/pick_start.h"
#include "platform/headless/headless.h"

namespace sslog {
namespace {

// A machine in the given video mode, with or without a mouse, and a block with a
// rectangle already in it, before the start-up.
struct InitRig {
  HeadlessBackend b;
  Machine m;
  Toolkit tk;
  PickLayer pl;
  ToolkitParams p;

  // Mode and mouse are set after headlessMachine and before ToolkitInit, since the values tested
  // here depend on both. The rectangle 3, 4, 5, 6 differs from the full screen 1, 1, 25, 80 in
  // each field, so a test can tell a rectangle written over from one left alone.
  InitRig(int mode, bool mouse) {
    headlessMachine(m, b);
    videoSetMode(m.video, mode);
    m.mouse.present = mouse;
    ToolkitAttach(tk, m);
    p.Row = 3;
    p.Column = 4;
    p.BottomRow = 5;
    p.RightColumn = 6;
    ToolkitInit(tk, p, PickLayerStart(tk, pl, p));
  }
};

struct Colours {
  int16_t frame, shadow, text, highlight, marked, clock;
};
struct Cursor {
  int16_t topNormal, bottomNormal, topInsert, bottomInsert;
};

struct DisplayCase {
  const char* what;
  int mode;
  Colours colours;
  Cursor cursor;
};

TEST(ToolkitInit, TheColourSetAndTheCursorFollowTheDisplay) {
  const Colours colour{0x34, 0x08, 0x30, 0x4F, 0x31, 0x17};
  const Colours mono{0x07, 0x08, 0x07, 0x70, 0x0F, 0x07};
  // Colours and cursor lines are chosen separately: mode 2 shares the mono attributes with mode 7
  // but keeps the cursor lines of mode 3.
  const DisplayCase cases[] = {
      {"colour text", 3, colour, {6, 7, 4, 7}},
      {"monochrome adapter", 7, mono, {12, 13, 5, 13}},
      {"colour adapter in black-and-white mode 2", 2, mono, {6, 7, 4, 7}},
  };
  for (const DisplayCase& c : cases) {
    SCOPED_TRACE(c.what);
    InitRig r(c.mode, true);
    const ToolkitParams& p = r.p;
    EXPECT_EQ(p.FrameAttr, c.colours.frame);
    EXPECT_EQ(p.ShadowAttr, c.colours.shadow);
    EXPECT_EQ(p.TextAttr, c.colours.text);
    EXPECT_EQ(p.HighlightAttr, c.colours.highlight);
    EXPECT_EQ(p.MarkedAttr, c.colours.marked);
    EXPECT_EQ(p.ClockAttr, c.colours.clock);
    EXPECT_EQ(p.CursorTopNormal, c.cursor.topNormal);
    EXPECT_EQ(p.CursorBottomNormal, c.cursor.bottomNormal);
    EXPECT_EQ(p.CursorTopInsert, c.cursor.topInsert);
    EXPECT_EQ(p.CursorBottomInsert, c.cursor.bottomInsert);
  }
}

TEST(ToolkitInit, TheFixedStartValues) {
  InitRig r(3, true);
  const ToolkitParams& p = r.p;
  EXPECT_EQ(p.ListSignature, 17000);
  EXPECT_EQ(p.CaseSensitive, 0);
  EXPECT_EQ(p.NoScreenSave, 0);
  EXPECT_EQ(p.FrameStyle, 1);
  EXPECT_EQ(p.ShadowPosition, 0);
  EXPECT_EQ(p.ShadowWidth, 2);
  EXPECT_EQ(p.ShadowHeight, 1);
  EXPECT_EQ(p.TabWidth, 8);
  EXPECT_EQ(p.FillChar, 176);
  EXPECT_EQ(p.NoBeep, 11);
  // The same character and scan code as kKeyEsc in pick_rig.h, keyWord(1, 27).
  EXPECT_EQ(p.RightClickAscii, 27);
  EXPECT_EQ(p.RightClickScan, 1);
  EXPECT_EQ(r.tk.ToolkitError, 0);
}

TEST(ToolkitInit, WithAMouseTheRectangleIsTheScreenAndThePointerKeptOnIt) {
  InitRig r(3, true);
  EXPECT_EQ(r.p.MouseButtons, 3);
  EXPECT_EQ(r.p.Row, 1);
  EXPECT_EQ(r.p.Column, 1);
  EXPECT_EQ(r.p.BottomRow, 25);
  EXPECT_EQ(r.p.RightColumn, 80);
  EXPECT_EQ(r.m.mouse.topRow, 1);
  EXPECT_EQ(r.m.mouse.bottomRow, 25);
  EXPECT_EQ(r.m.mouse.leftCol, 1);
  EXPECT_EQ(r.m.mouse.rightCol, 80);
  // Row 40, column 120 lies outside the 25 by 80 window, so the poll must give the nearest corner,
  // with the row in AsciiCode and the column in ScanCode.
  mouseReport(r.m.mouse, 40, 120, 0);
  EXPECT_EQ(PollMouse(r.pl, r.p), 0);
  EXPECT_EQ(r.p.AsciiCode, 25);
  EXPECT_EQ(r.p.ScanCode, 80);
  // The pointer stays hidden until a list or a bar shows it.
  EXPECT_EQ(MouseCursorShown(r.pl), 0);
  EXPECT_FALSE(r.m.mouse.cursorShown);
}

TEST(ToolkitInit, WithoutAMouseTheRectangleIsLeftAlone) {
  InitRig r(3, false);
  EXPECT_EQ(r.p.MouseButtons, 0);
  EXPECT_EQ(r.p.Row, 3);
  EXPECT_EQ(r.p.Column, 4);
  EXPECT_EQ(r.p.BottomRow, 5);
  EXPECT_EQ(r.p.RightColumn, 6);
  EXPECT_EQ(r.m.mouse.bottomRow, 0);  // no window set
  EXPECT_EQ(r.m.mouse.rightCol, 0);
}

}  // namespace
}  // namespace sslog
