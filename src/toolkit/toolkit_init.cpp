/*
 * Turns what the probe finds into the parameter block's start values. The probe runs first because
 * the colours and cursor shapes are chosen from the VideoSegment and VideoMode it fills in, and
 * the mouse bounds from its screen size.
 */
#include "toolkit/toolkit_init.h"

#include "toolkit/system_probe.h"

namespace sslog {
namespace {

constexpr uint16_t kColourTextSegment = 0xB800;
constexpr uint16_t kMonochromeTextSegment = 0xB000;
constexpr int16_t kBlackAndWhiteMode = 2;

void setFixedValues(ToolkitParams& p) {
  p.CaseSensitive = 0;
  p.NoScreenSave = 0;
  p.FrameStyle = 1;
  p.ShadowPosition = 0;
  p.ShadowWidth = 2;
  p.ShadowHeight = 1;
  p.TabWidth = 8;
  p.FillChar = 176;
  p.NoBeep = 11;
  p.RightClickAscii = 27;
  p.RightClickScan = 1;
}

void setColours(ToolkitParams& p) {
  // The segment is stored signed, so B000h reads as -20480 and would never equal the constant
  // without the cast.
  const bool monochrome = static_cast<uint16_t>(p.VideoSegment) == kMonochromeTextSegment ||
                          p.VideoMode == kBlackAndWhiteMode;
  p.FrameAttr = monochrome ? 0x07 : 0x34;
  p.ShadowAttr = 0x08;
  p.TextAttr = monochrome ? 0x07 : 0x30;
  p.HighlightAttr = monochrome ? 0x70 : 0x4F;
  p.MarkedAttr = monochrome ? 0x0F : 0x31;
  p.ClockAttr = monochrome ? 0x07 : 0x17;
}

// Colour text memory has an 8-line cell, the others a 14-line one.
void setCursorShapes(ToolkitParams& p) {
  const bool colour = static_cast<uint16_t>(p.VideoSegment) == kColourTextSegment;
  p.CursorTopNormal = colour ? 6 : 12;
  p.CursorBottomNormal = colour ? 7 : 13;
  p.CursorTopInsert = colour ? 4 : 5;
  p.CursorBottomInsert = colour ? 7 : 13;
}

}  // namespace

void ToolkitInit(Toolkit& tk, ToolkitParams& p, const ToolkitMouse& mouse) {
  SystemProbe(tk, p);
  // The probe finds the mouse through the driver, which keeps what it found.
  p.MouseButtons = mouse.reset();
  if (tk.ToolkitError != 0) platformExit(*tk.machine, 0);
  setFixedValues(p);
  setColours(p);
  setCursorShapes(p);
  // The shared rectangle words still hold the whole screen afterwards, such as 1, 1, 25, 80;
  // without a mouse they are not set here.
  if (p.MouseButtons != 0) {
    p.Row = 1;
    p.Column = 1;
    p.BottomRow = p.ScreenRows;
    p.RightColumn = p.ScreenColumns;
    mouse.keepInRectangle(p);
  }
}

}  // namespace sslog
