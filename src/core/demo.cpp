/*
 * Paints a blue screen with a framed box, then edits one field in an endless loop, showing after
 * each edit the key that ended it. A single ToolkitParams carries the state: setup fills it,
 * drawing and editing take place and colour from it, and the ending key and cursor are read back
 * out of it.
 */
#include "core/demo.h"

#include <cstdio>
#include <string>

#include "toolkit/edit_field.h"
#include "toolkit/text_output.h"

namespace sslog {
namespace {

constexpr int kFieldRow = 12;
constexpr int kFieldColumn = 30;
constexpr int kFieldLength = 20;

// The parameter values the demonstration draws with (the colour set on a colour screen).
void setDemoParams(ToolkitParams& p, const Machine& m) {
  // Mode 7 is the monochrome text mode; its taller character cell needs higher scan lines for the
  // cursor.
  const bool mono = m.video.mode == 7;
  p.ScreenRows = static_cast<int16_t>(m.video.rows);
  p.ScreenColumns = static_cast<int16_t>(m.video.cols);
  p.FrameStyle = 2;
  p.FrameAttr = mono ? 0x07 : 0x34;
  p.TextAttr = mono ? 0x07 : 0x30;
  p.ShadowAttr = 0x08;
  p.ShadowPosition = 0;
  p.ShadowWidth = 2;
  p.ShadowHeight = 1;
  p.TabWidth = 8;
  p.FillChar = ' ';
  p.CursorTopNormal = mono ? 12 : 6;
  p.CursorBottomNormal = mono ? 13 : 7;
  p.CursorTopInsert = mono ? 5 : 4;
  p.CursorBottomInsert = mono ? 13 : 7;
}

void print(Toolkit& tk, ToolkitParams& p, int row, int col, const std::string& text, int16_t attr) {
  p.Row = static_cast<int16_t>(row);
  p.Column = static_cast<int16_t>(col);
  p.TextAttr = attr;
  PrintAt(tk, text, p);
}

void drawScreen(Toolkit& tk, ToolkitParams& p) {
  // Saved first because print leaves its own attribute in TextAttr, and the box would otherwise
  // take the title's 0x1F.
  const int16_t boxAttr = p.TextAttr;
  std::string blank(80, ' ');
  for (int row = 1; row <= 25; ++row) print(tk, p, row, 1, blank, 0x17);
  print(tk, p, 1, 1, " sslog - Sweepstakes logger (temporary demonstration screen)", 0x1F);
  p.Row = 8;
  p.Column = 15;
  p.BottomRow = 16;
  p.RightColumn = 65;
  p.TextAttr = boxAttr;
  DrawBox(tk, p);
  print(tk, p, 10, 18, "Type into the field; ESC ends the program.", boxAttr);
  print(tk, p, kFieldRow, 18, "Field :", boxAttr);
}

}  // namespace

void runDemo(Toolkit& tk) {
  Machine& m = *tk.machine;
  ToolkitParams p;
  setDemoParams(p, m);
  const int16_t boxAttr = p.TextAttr;
  drawScreen(tk, p);
  std::string text;
  for (;;) {
    // Blanked before the text is drawn, so a shorter entry leaves no tail of a longer one.
    print(tk, p, kFieldRow, kFieldColumn, std::string(kFieldLength, ' '), 0x1E);
    print(tk, p, kFieldRow, kFieldColumn, text, 0x1E);
    p.Row = kFieldRow;
    p.Column = kFieldColumn;
    p.Length = kFieldLength;
    p.TextAttr = 0x1E;  // yellow on blue
    p.Param1 = 0;
    p.Param2 = 0;
    p.Param3 = 0;
    text = EditField(tk, text, p);
    if (p.AsciiCode == 27) platformExit(m, 0);
    char status[64];
    // Padding keeps the line's length steady, so a new status covers the last: scan 28 takes three
    // cells, as 128 would.
    std::snprintf(status, sizeof status, "Last key: scan %3d, char %3d, cursor at %2d ", p.ScanCode,
                  p.AsciiCode, p.Param4);
    print(tk, p, 14, 18, status, boxAttr);
  }
}

}  // namespace sslog
