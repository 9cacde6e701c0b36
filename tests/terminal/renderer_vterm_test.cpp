// The renderer's bytes fed to libvterm: the emulated screen must show exactly the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/terminal/renderer.h"

#ifdef SSLOG_HAVE_VTERM
#include "terminal/vterm_screen.h"
#endif

namespace sslog {
namespace {

struct Mode {
  const char* name;
  RenderOptions options;
};
// Test names and failure messages show the mode by its name.
void PrintTo(const Mode& mode, std::ostream* os) { *os << mode.name; }

constexpr std::array<Mode, 4> kModes = {{
    {"colour16", {false, false, false}},
    {"colour16_sync", {false, false, true}},
    {"truecolor", {true, false, false}},
    {"monochrome", {false, true, false}},
}};

#ifdef SSLOG_HAVE_VTERM

Frame blankFrame(int rows, int cols, uint8_t attr) {
  Frame frame;
  frame.rows = rows;
  frame.cols = cols;
  frame.cells.assign(static_cast<size_t>(rows * cols * 2), 0);
  for (size_t i = 0; i < frame.cells.size(); i += 2) {
    frame.cells[i] = ' ';
    frame.cells[i + 1] = attr;
  }
  return frame;
}

void setCell(Frame& frame, int row, int col, uint8_t ch, uint8_t attr) {
  const size_t i = static_cast<size_t>((row * frame.cols + col) * 2);
  frame.cells[i] = ch;
  frame.cells[i + 1] = attr;
}

void putText(Frame& frame, int row, int col, const std::string& text, uint8_t attr) {
  for (size_t i = 0; i < text.size(); ++i) {
    setCell(frame, row, col + static_cast<int>(i), static_cast<uint8_t>(text[i]), attr);
  }
}

Frame randomFrame(std::mt19937& rng, int rows = 25, int cols = 80) {
  std::uniform_int_distribution<int> byte(0, 255);
  Frame frame = blankFrame(rows, cols, 0x07);
  for (auto& b : frame.cells) b = static_cast<uint8_t>(byte(rng));
  frame.cursorRow = std::uniform_int_distribution<int>(0, rows - 1)(rng);
  frame.cursorCol = std::uniform_int_distribution<int>(0, cols - 1)(rng);
  frame.cursorVisible = byte(rng) % 2 == 0;
  frame.cursorStyle = byte(rng) % 2 == 0 ? CursorStyle::Underline : CursorStyle::Block;
  return frame;
}

// Changes about one cell in `share`, blanks a stretch of a row or two and moves the cursor:
// the usual shapes of a frame change, with blanks long enough to be erased.
Frame mutated(const Frame& base, std::mt19937& rng, int share) {
  Frame frame = base;
  std::uniform_int_distribution<int> byte(0, 255);
  for (size_t i = 0; i < frame.cells.size(); i += 2) {
    if (byte(rng) % share != 0) continue;
    if (byte(rng) % 2 == 0) frame.cells[i] = static_cast<uint8_t>(byte(rng));
    if (byte(rng) % 2 == 0) frame.cells[i + 1] = static_cast<uint8_t>(byte(rng));
  }
  for (int stretch = byte(rng) % 3; stretch > 0; --stretch) {
    const int row = byte(rng) % frame.rows;
    const int from = byte(rng) % frame.cols;
    const int to = byte(rng) % 2 == 0 ? frame.cols : std::min(frame.cols, from + byte(rng) % 40);
    constexpr std::array<uint8_t, 3> kBlanks = {0x00, 0x20, 0xFF};
    const uint8_t blank = kBlanks[static_cast<size_t>(byte(rng) % 3)];
    const auto attr = static_cast<uint8_t>(byte(rng));
    for (int col = from; col < to; ++col) setCell(frame, row, col, blank, attr);
  }
  frame.cursorRow = std::uniform_int_distribution<int>(0, frame.rows - 1)(rng);
  frame.cursorCol = std::uniform_int_distribution<int>(0, frame.cols - 1)(rng);
  frame.cursorVisible = !frame.cursorVisible;
  return frame;
}

// The expectations use their own colour tables, written from the PC and ANSI definitions.
constexpr std::array<uint32_t, 16> kVgaRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// 16 colours: the palette index libvterm holds, and the RGB it would paint with.
std::string colourMismatch(const VtermScreen& s, const VTermColor& got, int pcColour,
                           bool background) {
  const int index = kAnsiIndex[static_cast<size_t>(pcColour & 7)] + (pcColour >= 8 ? 8 : 0);
  const char* which = background ? "bg" : "fg";
  if (!VTERM_COLOR_IS_INDEXED(&got) || VTERM_COLOR_IS_DEFAULT_FG(&got) ||
      VTERM_COLOR_IS_DEFAULT_BG(&got)) {
    return std::string(which) + " is not a palette colour";
  }
  if (got.indexed.idx != index) {
    return std::string(which) + " index " + std::to_string(got.indexed.idx) + " want " +
           std::to_string(index);
  }
  if (s.rgbOf(got) != s.paletteRgb(index)) return std::string(which) + " rgb off the palette";
  return {};
}

std::string rgbMismatch(const VTermColor& got, int pcColour, bool background) {
  const uint32_t want = kVgaRgb[static_cast<size_t>(pcColour)];
  const uint32_t have = rgbValue(got);
  if (!VTERM_COLOR_IS_RGB(&got) || have != want) {
    return std::string(background ? "bg" : "fg") + " rgb " + std::to_string(have) + " want " +
           std::to_string(want);
  }
  return {};
}

std::string colourCellMismatch(const VtermScreen& s, const VTermScreenCell& c, uint8_t ch,
                               uint8_t attr, bool truecolor) {
  const uint32_t glyph = cp437ToUnicode(ch);
  if (shownGlyph(c) != glyph) return "glyph " + std::to_string(shownGlyph(c));
  if (c.width != 1 || c.attrs.bold || c.attrs.reverse || c.attrs.underline) return "stray attrs";
  const int bg = (attr >> 4) & 7;
  std::string bad = truecolor ? rgbMismatch(c.bg, bg, true) : colourMismatch(s, c.bg, bg, true);
  if (!bad.empty() || glyph == U' ') return bad;  // a blank shows its background only
  if (c.attrs.blink != ((attr & 0x80) != 0)) return "blink";
  const int fg = attr & 0x0F;
  return truecolor ? rgbMismatch(c.fg, fg, false) : colourMismatch(s, c.fg, fg, false);
}

// The monochrome adapter: 00 invisible, 70 reverse, 01 underline, bit 3 bright, bit 7 blink.
std::string monoCellMismatch(const VTermScreenCell& c, uint8_t ch, uint8_t attr) {
  const int kind = attr & 0x77;
  const uint32_t glyph = kind == 0 ? U' ' : cp437ToUnicode(ch);
  if (shownGlyph(c) != glyph) return "glyph " + std::to_string(shownGlyph(c));
  if (!VTERM_COLOR_IS_DEFAULT_FG(&c.fg) || !VTERM_COLOR_IS_DEFAULT_BG(&c.bg)) return "colour";
  if (c.attrs.reverse != (kind == 0x70)) return "reverse";
  if ((c.attrs.underline != 0) != (kind == 0x01)) return "underline";
  if (glyph == U' ') return {};
  if (c.attrs.bold != ((attr & 0x08) != 0)) return "bold";
  if (c.attrs.blink != ((attr & 0x80) != 0)) return "blink";
  return {};
}

// Every cell and the cursor; reports the first few differences with their place.
void expectShows(const VtermScreen& s, const Frame& frame, const RenderOptions& options) {
  int bad = 0;
  for (int row = 0; row < frame.rows; ++row) {
    for (int col = 0; col < frame.cols; ++col) {
      const size_t i = static_cast<size_t>((row * frame.cols + col) * 2);
      const uint8_t ch = frame.cells[i], attr = frame.cells[i + 1];
      const VTermScreenCell c = s.cell(row, col);
      const std::string why = options.monochrome
                                  ? monoCellMismatch(c, ch, attr)
                                  : colourCellMismatch(s, c, ch, attr, options.truecolor);
      if (!why.empty() && ++bad <= 5) {
        ADD_FAILURE() << "cell " << row << "," << col << " byte " << int{ch} << " attr "
                      << int{attr} << ": " << why;
      }
    }
  }
  EXPECT_EQ(bad, 0) << "cells shown wrong";
  EXPECT_EQ(s.cursorVisible(), frame.cursorVisible);
  if (frame.cursorVisible) {
    EXPECT_EQ(s.cursor().row, frame.cursorRow);
    EXPECT_EQ(s.cursor().col, frame.cursorCol);
    EXPECT_EQ(s.cursorShape(), frame.cursorStyle == CursorStyle::Block
                                   ? VTERM_PROP_CURSORSHAPE_BLOCK
                                   : VTERM_PROP_CURSORSHAPE_UNDERLINE);
  }
}

// A screen shaped like the program's: rows of text on several backgrounds, a field.
Frame formScreen() {
  Frame f = blankFrame(25, 80, 0x17);
  for (int col = 0; col < 80; ++col) setCell(f, 0, col, ' ', 0x70);
  putText(f, 0, 2, "Contest log", 0x70);
  for (int row = 2; row < 12; ++row) putText(f, row, 1, "14025.0 CW DL1ABC 599 14 ZONE", 0x1E);
  for (int col = 10; col < 40; ++col) setCell(f, 14, col, ' ', 0x4F);
  putText(f, 14, 10, "K1ABC", 0x4F);
  putText(f, 20, 0, "status line on black with some words in it", 0x0A);
  putText(f, 24, 0, "1Help 2Save 3Edit", 0x30);
  f.cursorRow = 14;
  f.cursorCol = 15;
  f.cursorVisible = true;
  return f;
}

struct Change {
  const char* name;
  void (*apply)(Frame&);
};
void blankRun(Frame& f, int row, int from, int to, uint8_t ch, uint8_t attr) {
  for (int col = from; col < to; ++col) setCell(f, row, col, ch, attr);
}

constexpr std::array<Change, 12> kChanges = {{
    {"one_cell", [](Frame& f) { setCell(f, 5, 8, 'X', 0x1E); }},
    {"typed_char",
     [](Frame& f) {
       setCell(f, 14, 15, 'Q', 0x4F);
       f.cursorCol = 16;
     }},
    {"rub_out",
     [](Frame& f) {
       setCell(f, 14, 14, ' ', 0x4F);
       f.cursorCol = 14;
     }},
    {"run", [](Frame& f) { putText(f, 7, 1, "21074.5 RY OH2XYZ", 0x1F); }},
    {"attr_only", [](Frame& f) { putText(f, 3, 1, "14025.0 CW DL1ABC 599 14 ZONE", 0x2E); }},
    // Blanks on red while the pen was last left on grey: the erase needs the red pen first.
    {"blank_run_mid", [](Frame& f) { blankRun(f, 14, 11, 36, ' ', 0x4F); }},
    {"blank_to_row_end", [](Frame& f) { blankRun(f, 20, 5, 80, 0x00, 0x0A); }},
    {"blank_other_background", [](Frame& f) { blankRun(f, 4, 0, 50, 0xFF, 0x60); }},
    {"blink_on_and_off",
     [](Frame& f) {
       putText(f, 2, 1, "DUPE", 0x9E);
       putText(f, 24, 6, "2", 0xB0);
     }},
    // A monochrome screen cannot erase these: reverse and underline show on blanks.
    {"reverse_blank_run", [](Frame& f) { blankRun(f, 6, 10, 60, ' ', 0x70); }},
    {"underline_blank_to_row_end", [](Frame& f) { blankRun(f, 8, 30, 80, 0x00, 0x01); }},
    {"cursor_only",
     [](Frame& f) {
       f.cursorRow = 3;
       f.cursorCol = 79;
     }},
}};

#define SKIP_WITHOUT_VTERM()

#else
#define SKIP_WITHOUT_VTERM() \
  GTEST_SKIP() << "libvterm was not found when building: nothing to feed the bytes to"
#endif

class RendererVterm : public ::testing::TestWithParam<Mode> {};

INSTANTIATE_TEST_SUITE_P(Modes, RendererVterm, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<Mode>& mode) {
                           return std::string(mode.param.name);
                         });

// Random screens: a repaint, then diffs to a wholly new screen and to a lightly changed one.
TEST_P(RendererVterm, RandomFramesRepaintThenDiff) {
  SKIP_WITHOUT_VTERM();
#ifdef SSLOG_HAVE_VTERM
  const RenderOptions options = GetParam().options;
  for (unsigned seed : {1u, 2u, 3u, 77u, 2024u, 31337u}) {
    const bool autowrap = seed % 2 == 0;
    SCOPED_TRACE("seed " + std::to_string(seed) + (autowrap ? " autowrap on" : ""));
    std::mt19937 rng(seed);
    VtermScreen screen(25, 80, autowrap);
    RendererState state;
    const Frame a = randomFrame(rng);
    screen.feed(renderFrame(state, a, options));
    expectShows(screen, a, options);
    const Frame b = randomFrame(rng);
    screen.feed(renderFrame(state, b, options));
    expectShows(screen, b, options);
    // A walk of frames, each a change of the one before: what the renderer believes of the
    // terminal's pen and cursor must stay true all the way.
    Frame c = b;
    for (int step = 0; step < 40 && !HasFailure(); ++step) {
      SCOPED_TRACE("step " + std::to_string(step));
      c = mutated(c, rng, std::array<int, 5>{1000, 200, 50, 20, 3}[static_cast<size_t>(step % 5)]);
      const std::string bytes = renderFrame(state, c, options);
      EXPECT_EQ(bytes.find("\x1b[2J"), std::string::npos) << "a diff must not repaint";
      screen.feed(bytes);
      expectShows(screen, c, options);
    }
  }
#endif
}

// Small changes from a known screen: each must come out as a diff that draws it right.
TEST_P(RendererVterm, SmallChangesDrawExactly) {
  SKIP_WITHOUT_VTERM();
#ifdef SSLOG_HAVE_VTERM
  const RenderOptions options = GetParam().options;
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.name);
    VtermScreen screen(25, 80);
    RendererState state;
    Frame frame = formScreen();
    screen.feed(renderFrame(state, frame, options));
    // A write on the title row leaves the pen on grey before the change comes.
    setCell(frame, 0, 70, '9', 0x70);
    screen.feed(renderFrame(state, frame, options));
    change.apply(frame);
    const std::string bytes = renderFrame(state, frame, options);
    EXPECT_EQ(bytes.find("\x1b[2J"), std::string::npos);
    EXPECT_LT(bytes.size(), 200u) << "a small change came out large";
    screen.feed(bytes);
    expectShows(screen, frame, options);
  }
#endif
}

// Cells holding control bytes reach the terminal as their pictures only.
TEST_P(RendererVterm, ControlBytesShowAsGlyphs) {
  SKIP_WITHOUT_VTERM();
#ifdef SSLOG_HAVE_VTERM
  const RenderOptions options = GetParam().options;
  for (uint8_t ch : {uint8_t{0x1B}, uint8_t{0x07}, uint8_t{0x9B}, uint8_t{0x0A}, uint8_t{0x0D},
                     uint8_t{0x08}, uint8_t{0x7F}, uint8_t{0x90}, uint8_t{0x9C}}) {
    SCOPED_TRACE("byte " + std::to_string(ch));
    VtermScreen screen(25, 80);
    RendererState state;
    Frame frame = formScreen();
    screen.feed(renderFrame(state, frame, options));
    for (size_t i = 0; i < frame.cells.size(); i += 2) {
      frame.cells[i] = ch;
      frame.cells[i + 1] = 0x07;
    }
    frame.cursorRow = 12;
    frame.cursorCol = 40;
    screen.feed(renderFrame(state, frame, options));
    expectShows(screen, frame, options);
    if (ch == 0x1B) {
      EXPECT_EQ(shownGlyph(screen.cell(24, 79)), U'\u2190');
    }
    // The terminal is left in a sane state: a following diff still lands where it should.
    setCell(frame, 0, 0, 'A', 0x1F);
    frame.cursorCol = 41;
    screen.feed(renderFrame(state, frame, options));
    expectShows(screen, frame, options);
  }
#endif
}

// The last column written twice with the cursor left on it, as a field ending at the right
// edge fills: the second write must not go where the first left a pending wrap.
TEST_P(RendererVterm, LastColumnWrittenAgain) {
  SKIP_WITHOUT_VTERM();
#ifdef SSLOG_HAVE_VTERM
  const RenderOptions options = GetParam().options;
  for (bool autowrap : {false, true}) {
    SCOPED_TRACE(autowrap ? "autowrap on" : "autowrap off");
    VtermScreen screen(25, 80, autowrap);
    RendererState state;
    Frame frame = formScreen();
    frame.cursorRow = 5;
    frame.cursorCol = 79;
    screen.feed(renderFrame(state, frame, options));
    for (uint8_t ch : {uint8_t{'A'}, uint8_t{'B'}, uint8_t{' '}, uint8_t{'C'}}) {
      setCell(frame, 5, 79, ch, 0x1F);
      screen.feed(renderFrame(state, frame, options));
      expectShows(screen, frame, options);
    }
  }
#endif
}

// Show, hide, shape and place the cursor through a series of frames.
TEST_P(RendererVterm, CursorFollowsFrames) {
  SKIP_WITHOUT_VTERM();
#ifdef SSLOG_HAVE_VTERM
  const RenderOptions options = GetParam().options;
  struct Step {
    int row, col;
    bool visible;
    CursorStyle style;
  };
  constexpr std::array<Step, 6> kSteps = {{{3, 4, true, CursorStyle::Underline},
                                           {3, 5, true, CursorStyle::Underline},
                                           {10, 10, false, CursorStyle::Underline},
                                           {24, 79, true, CursorStyle::Block},
                                           {0, 0, true, CursorStyle::Underline},
                                           {0, 0, false, CursorStyle::Block}}};
  VtermScreen screen(25, 80);
  RendererState state;
  Frame frame = formScreen();
  int stepNo = 0;
  for (const Step& step : kSteps) {
    SCOPED_TRACE("step " + std::to_string(stepNo++));
    frame.cursorRow = step.row;
    frame.cursorCol = step.col;
    frame.cursorVisible = step.visible;
    frame.cursorStyle = step.style;
    setCell(frame, 1, stepNo, 'a', 0x1F);  // something drawn elsewhere moves the cursor too
    screen.feed(renderFrame(state, frame, options));
    expectShows(screen, frame, options);
  }
#endif
}

// After another program scribbled on the terminal, an invalidated state repaints it all.
TEST_P(RendererVterm, InvalidateRepaintsOverForeignOutput) {
  SKIP_WITHOUT_VTERM();
#ifdef SSLOG_HAVE_VTERM
  const RenderOptions options = GetParam().options;
  VtermScreen screen(25, 80);
  RendererState state;
  const Frame frame = formScreen();
  screen.feed(renderFrame(state, frame, options));
  screen.feed("\x1b[1;4;7;5;41m\x1b[2J\x1b[5;5Hshell$ \x1b[?25l\x1b[6 q");
  rendererInvalidate(state);
  screen.feed(renderFrame(state, frame, options));
  expectShows(screen, frame, options);
#endif
}

// A new terminal size repaints at that size.
TEST_P(RendererVterm, ResizeRepaints) {
  SKIP_WITHOUT_VTERM();
#ifdef SSLOG_HAVE_VTERM
  const RenderOptions options = GetParam().options;
  std::mt19937 rng(5);
  VtermScreen screen(25, 80);
  RendererState state;
  screen.feed(renderFrame(state, randomFrame(rng), options));
  screen.resize(30, 100);
  const Frame big = randomFrame(rng, 30, 100);
  screen.feed(renderFrame(state, big, options));
  expectShows(screen, big, options);
#endif
}

#ifdef SSLOG_HAVE_VTERM
// Every cell of the terminal outside the frame's rows and columns: a blank in the terminal's
// own default colours, or the first one that is not, as text.
std::string outsideNotCleared(const VtermScreen& screen, int rows, int cols, const Frame& f) {
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      if (row < f.rows && col < f.cols) continue;
      const VTermScreenCell c = screen.cell(row, col);
      const bool plain = shownGlyph(c) == U' ' && VTERM_COLOR_IS_DEFAULT_BG(&c.bg) &&
                         VTERM_COLOR_IS_DEFAULT_FG(&c.fg) && c.attrs.reverse == 0 &&
                         c.attrs.underline == 0 && c.attrs.blink == 0;
      if (!plain) return "row " + std::to_string(row) + " column " + std::to_string(col);
    }
  }
  return "";
}
#endif

// In a window larger than the frame the cells beside and below it are the terminal's own:
// a repaint clears them to its default colours, whatever was there (here red stripes), and
// no later frame paints them, blanks on red to a row's end included.
TEST_P(RendererVterm, CellsOutsideTheFrameKeepTheTerminalsDefault) {
  SKIP_WITHOUT_VTERM();
#ifdef SSLOG_HAVE_VTERM
  RenderOptions options = GetParam().options;
  options.termRows = 30;
  options.termCols = 100;
  VtermScreen screen(30, 100);
  screen.feed("\x1b[41m\x1b[2J\x1b[44m\x1b[3;1H\x1b[K\x1b[28;1H\x1b[K\x1b[0m");
  RendererState state;
  Frame frame = blankFrame(25, 80, 0x4E);  // blanks on red, as the star field has them
  putText(frame, 3, 2, "stars", 0x1F);
  screen.feed(renderFrame(state, frame, options));
  expectShows(screen, frame, options);
  EXPECT_EQ(outsideNotCleared(screen, 30, 100, frame), "");
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.name);
    change.apply(frame);
    blankRun(frame, 10, 20, 80, ' ', 0x4E);  // a run of red blanks to the row's end
    screen.feed(renderFrame(state, frame, options));
    expectShows(screen, frame, options);
    EXPECT_EQ(outsideNotCleared(screen, 30, 100, frame), "");
    blankRun(frame, 10, 20, 80, 'x', 0x17);
    screen.feed(renderFrame(state, frame, options));
  }
  // Scribbled on again, a repaint after an invalidate clears it again.
  screen.feed("\x1b[45m\x1b[2J");
  rendererInvalidate(state);
  screen.feed(renderFrame(state, frame, options));
  expectShows(screen, frame, options);
  EXPECT_EQ(outsideNotCleared(screen, 30, 100, frame), "");
#endif
}

// Attributes with their expected looks written out, apart from the checker's own rules.
TEST(RendererVtermAttributes, MonochromeAdapterLooks) {
  SKIP_WITHOUT_VTERM();
#ifdef SSLOG_HAVE_VTERM
  struct Case {
    uint8_t attr;
    bool shown, reverse, underline, bold, blink;
  };
  constexpr std::array<Case, 11> kCases = {{{0x07, true, false, false, false, false},
                                            {0x00, false, false, false, false, false},
                                            {0x88, false, false, false, false, false},
                                            {0x70, true, true, false, false, false},
                                            {0x78, true, true, false, true, false},
                                            {0xF0, true, true, false, false, true},
                                            {0x01, true, false, true, false, false},
                                            {0x09, true, false, true, true, false},
                                            {0x0F, true, false, false, true, false},
                                            {0x87, true, false, false, false, true},
                                            {0x1E, true, false, false, true, false}}};
  const RenderOptions mono{false, true, false};
  VtermScreen screen(25, 80);
  RendererState state;
  Frame frame = blankFrame(25, 80, 0x07);
  for (size_t i = 0; i < kCases.size(); ++i) {
    setCell(frame, 2, static_cast<int>(i), 'M', kCases[i].attr);
    setCell(frame, 3, static_cast<int>(i), ' ', kCases[i].attr);  // blanks keep reverse, underline
  }
  screen.feed(renderFrame(state, frame, mono));
  for (size_t i = 0; i < kCases.size(); ++i) {
    const Case& k = kCases[i];
    SCOPED_TRACE("attr " + std::to_string(k.attr));
    const VTermScreenCell c = screen.cell(2, static_cast<int>(i));
    EXPECT_EQ(shownGlyph(c), k.shown ? U'M' : U' ');
    EXPECT_EQ(c.attrs.reverse != 0, k.reverse);
    EXPECT_EQ(c.attrs.underline != 0, k.underline);
    EXPECT_EQ(c.attrs.bold != 0, k.bold);
    EXPECT_EQ(c.attrs.blink != 0, k.blink);
    EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_FG(&c.fg) && VTERM_COLOR_IS_DEFAULT_BG(&c.bg));
    const VTermScreenCell blank = screen.cell(3, static_cast<int>(i));
    EXPECT_EQ(blank.attrs.reverse != 0, k.reverse);
    EXPECT_EQ(blank.attrs.underline != 0, k.underline);
  }
#endif
}

TEST(RendererVtermAttributes, ColourAttributesMapToAnsiAndVga) {
  SKIP_WITHOUT_VTERM();
#ifdef SSLOG_HAVE_VTERM
  struct Case {
    uint8_t attr;
    int fgIndex, bgIndex;
    uint32_t fgRgb, bgRgb;
    bool blink;
  };
  constexpr std::array<Case, 6> kCases = {{{0x07, 7, 0, 0xAAAAAA, 0x000000, false},
                                           {0x1E, 11, 4, 0xFFFF55, 0x0000AA, false},
                                           {0x4F, 15, 1, 0xFFFFFF, 0xAA0000, false},
                                           {0x8C, 9, 0, 0xFF5555, 0x000000, true},
                                           {0x3A, 10, 6, 0x55FF55, 0x00AAAA, false},
                                           {0x61, 4, 3, 0x0000AA, 0xAA5500, false}}};
  for (bool truecolor : {false, true}) {
    const RenderOptions options{truecolor, false, false};
    VtermScreen screen(25, 80);
    RendererState state;
    Frame frame = blankFrame(25, 80, 0x07);
    for (size_t i = 0; i < kCases.size(); ++i) {
      setCell(frame, 1, static_cast<int>(i), 'C', kCases[i].attr);
    }
    screen.feed(renderFrame(state, frame, options));
    for (size_t i = 0; i < kCases.size(); ++i) {
      const Case& k = kCases[i];
      SCOPED_TRACE("attr " + std::to_string(k.attr) + (truecolor ? " truecolor" : " indexed"));
      const VTermScreenCell c = screen.cell(1, static_cast<int>(i));
      EXPECT_EQ(c.attrs.blink != 0, k.blink);
      EXPECT_EQ(c.attrs.bold, 0u);
      if (truecolor) {
        ASSERT_TRUE(VTERM_COLOR_IS_RGB(&c.fg) && VTERM_COLOR_IS_RGB(&c.bg));
        EXPECT_EQ(rgbValue(c.fg), k.fgRgb);
        EXPECT_EQ(rgbValue(c.bg), k.bgRgb);
      } else {
        ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&c.fg) && VTERM_COLOR_IS_INDEXED(&c.bg));
        EXPECT_EQ(c.fg.indexed.idx, k.fgIndex);
        EXPECT_EQ(c.bg.indexed.idx, k.bgIndex);
      }
    }
  }
#endif
}

}  // namespace
}  // namespace sslog
