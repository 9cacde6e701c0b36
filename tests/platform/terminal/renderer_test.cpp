// Byte-level facts of the renderer: what a change costs and which sequences it uses.
#include "platform/terminal/renderer.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace sslog {
namespace {

// The flags stand in the order truecolor, monochrome, syncOutput. All three sets leave syncOutput
// off, so the byte strings expected below carry no synchronized-update wrapper.
constexpr RenderOptions kColour{false, false, false};
constexpr RenderOptions kTruecolor{true, false, false};
constexpr RenderOptions kMono{false, true, false};

// Cells are laid out row by row as pairs, character then attribute, so 25 by 80 makes 4000 bytes.
// The cursor fields keep Frame's defaults; a test that needs a visible cursor sets it itself.
Frame blankFrame(uint8_t attr, int rows = 25, int cols = 80) {
  Frame frame;
  frame.rows = rows;
  frame.cols = cols;
  frame.cells.resize(static_cast<size_t>(rows * cols * 2));
  for (size_t i = 0; i < frame.cells.size(); i += 2) {
    frame.cells[i] = ' ';
    frame.cells[i + 1] = attr;
  }
  return frame;
}

// The caller must keep row and column inside the frame, as nothing here checks them. Row 5, column
// 10 of an 80-column frame is cell 410, so its character is byte 820 and its attribute byte 821.
void setCell(Frame& frame, int row, int col, uint8_t ch, uint8_t attr) {
  const size_t i = static_cast<size_t>((row * frame.cols + col) * 2);
  frame.cells[i] = ch;
  frame.cells[i + 1] = attr;
}

// Text is not clipped at the right edge: it would run on into the next row, since cells are
// consecutive. Empty text writes nothing, even at column 80.
void putText(Frame& frame, int row, int col, const std::string& text, uint8_t attr) {
  for (size_t i = 0; i < text.size(); ++i) {
    setCell(frame, row, col + static_cast<int>(i), static_cast<uint8_t>(text[i]), attr);
  }
}

// A data-entry screen: title bar, a log line, a call field with the cursor in it.
Frame entryScreen(int fieldRow, int fieldCol) {
  // The attribute's high nibble is the background and the low one the foreground: 0x17 is white on
  // blue, which the renderer writes as 37;44.
  Frame f = blankFrame(0x17);
  for (int col = 0; col < 80; ++col) setCell(f, 0, col, ' ', 0x70);
  putText(f, 0, 1, "Contest log  12:00", 0x70);
  putText(f, 3, 1, "14025.0 CW DL1ABC 599 14", 0x1E);
  // The field is ten cells wide. The limit of 80 keeps a field near the edge from spilling into
  // the next row.
  for (int col = fieldCol; col < fieldCol + 10 && col < 80; ++col)
    setCell(f, fieldRow, col, ' ', 0x4F);
  f.cursorRow = fieldRow;
  f.cursorCol = fieldCol;
  // Needed by the tests that expect a cursor move, since a hidden cursor is not moved.
  f.cursorVisible = true;
  return f;
}

// The parameters of each SGR in the bytes, in order.
std::vector<std::string> sgrParams(const std::string& bytes) {
  std::vector<std::string> out;
  for (size_t i = 0; (i = bytes.find("\x1b[", i)) != std::string::npos; i += 2) {
    size_t end = i + 2;
    while (end < bytes.size() &&
           (isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';'))
      ++end;
    // Only digits and semicolons are passed over, so a private sequence such as ESC[?25l stops at
    // the question mark and is left out. A bare ESC[m would give an empty string.
    if (end < bytes.size() && bytes[end] == 'm') out.push_back(bytes.substr(i + 2, end - i - 2));
  }
  return out;
}

struct Typing {
  const char* name;
  int row, col;
  bool clockTickedBefore;  // the frame before also redrew the clock: the pen is elsewhere
  bool terminalUnknown;    // something else wrote to the terminal: cursor and pen unknown
};

// One character typed into a field: the cell changes and the cursor steps right.
TEST(RendererBytes, TypingOneCharacterIsAtMost24Bytes) {
  constexpr std::array<Typing, 5> kCases = {{{"pen_and_cursor_in_place", 5, 10, false, false},
                                             {"pen_left_on_title", 5, 10, true, false},
                                             {"far_corner", 22, 68, true, false},
                                             {"terminal_unknown", 5, 10, false, true},
                                             {"far_corner_unknown", 22, 68, true, true}}};
  for (const Typing& t : kCases) {
    SCOPED_TRACE(t.name);
    RendererState state;
    Frame frame = entryScreen(t.row, t.col);
    // The first render into a fresh state is a full repaint. It has to come before the loop so
    // that the sizes measured there are those of a change only.
    renderFrame(state, frame, kColour);
    const std::string call = "DL1ABC";
    for (size_t i = 0; i < call.size(); ++i) {
      if (t.clockTickedBefore) {
        // Column 14 is where the clock's digits start in the title. Alternating the two times
        // makes every pass a real change, starting from 12:00, so the pen is drawn away to the
        // title's colours each time.
        putText(frame, 0, 14, i % 2 == 0 ? "12:01" : "12:02", 0x70);
        renderFrame(state, frame, kColour);
      }
      // With -1 the position and pen count as unknown, while the record of the cells still holds.
      // The next output then needs an absolute move and complete colours: ESC[23;69H is 8 bytes,
      // ESC[0;97;41m is 10, and the character makes 19, within the limit of 24.
      if (t.terminalUnknown) state.termRow = state.termCol = state.pen = -1;
      setCell(frame, t.row, t.col + static_cast<int>(i), static_cast<uint8_t>(call[i]), 0x4F);
      // Writing the character already leaves the terminal's cursor on this next cell, so no second
      // move has to be paid for.
      frame.cursorCol = t.col + static_cast<int>(i) + 1;
      const std::string bytes = renderFrame(state, frame, kColour);
      EXPECT_LE(bytes.size(), 24u) << "character " << i;
      // An empty result would also meet the size limit, so the character has to appear as well.
      EXPECT_NE(bytes.find(call[i]), std::string::npos);
    }
  }
}

// Rubbing out the character left of the cursor: an erase leaves the cursor on the cell.
TEST(RendererBytes, RubbingOutOneCharacterErasesUnderTheCursor) {
  RendererState state;
  Frame frame = entryScreen(5, 10);
  putText(frame, 5, 10, "AB", 0x4F);
  frame.cursorCol = 12;
  renderFrame(state, frame, kColour);
  setCell(frame, 5, 11, ' ', 0x4F);
  frame.cursorCol = 11;
  // CUP counts from 1, so row 5, column 11 becomes 6;12. No SGR is sent because the repaint
  // painted the field last and left its red background in the pen, which the erase uses. A written
  // space would have moved the cursor on and cost another move.
  EXPECT_EQ(renderFrame(state, frame, kColour), "\x1b[6;12H\x1b[X");
}

TEST(RendererBytes, CursorMoveAloneIsOneAbsoluteMove) {
  RendererState state;
  Frame frame = entryScreen(5, 10);
  renderFrame(state, frame, kColour);
  frame.cursorCol = 11;
  EXPECT_EQ(renderFrame(state, frame, kColour), "\x1b[6;12H");
  frame.cursorRow = 21;
  frame.cursorCol = 0;
  EXPECT_EQ(renderFrame(state, frame, kColour), "\x1b[22H");  // column 1 is CUP's default
}

TEST(RendererBytes, UnchangedFrameWritesNothing) {
  for (const RenderOptions& options : {kColour, kTruecolor, kMono}) {
    RendererState state;
    // A fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 rng(9);
    Frame frame = blankFrame(0x07);
    for (auto& b : frame.cells) b = static_cast<uint8_t>(rng());
    frame.cursorVisible = true;
    // Without this check a renderer that never wrote anything would pass the next one.
    EXPECT_FALSE(renderFrame(state, frame, options).empty());
    EXPECT_EQ(renderFrame(state, frame, options), "");
  }
}

// A blank screen of one colour is a clear under that background and nothing else.
TEST(RendererBytes, RepaintClearsWithTheCommonBackground) {
  RendererState state;
  Frame frame = blankFrame(0x17);
  // One cell differs from the common background. It is written as a space, one byte against the
  // three of ESC[X, and only 41 is sent because the white foreground stays the same.
  setCell(frame, 24, 0, ' ', 0x47);
  EXPECT_EQ(renderFrame(state, frame, kColour), "\x1b[?25l\x1b[0;37;44m\x1b[2J\x1b[25H\x1b[41m ");
}

// Attribute colours are numbered differently from SGR's: attribute 4 is red, SGR 1, so 0x17 to
// 0x47 gives 41. In the colour cases bit 7 is blink, so 0x17 to 0x97 gives 5. In monochrome 0x70
// is reverse, 0x01 underline and 0x0F bold.
struct SgrCase {
  uint8_t from, to;
  RenderOptions options;
  const char* params;
};

// One cell's attribute changes: the SGR carries only what changed, or a reset when shorter.
TEST(RendererBytes, SgrCarriesOnlyTheChange) {
  constexpr std::array<SgrCase, 14> kCases = {{
      {0x17, 0x1E, kColour, "93"},
      {0x17, 0x47, kColour, "41"},
      {0x17, 0x97, kColour, "5"},
      {0x97, 0x17, kColour, "25"},
      {0x17, 0x12, kColour, "32"},
      {0x17, 0x0F, kColour, "97;40"},
      {0x9E, 0x47, kColour, "0;37;41"},  // shorter than 37;41;25
      {0x17, 0x1E, kTruecolor, "38;2;255;255;85"},
      {0x17, 0x67, kTruecolor, "48;2;170;85;0"},
      {0x07, 0x70, kMono, "7"},
      {0x07, 0x0F, kMono, "1"},
      {0x0F, 0x07, kMono, "0"},  // shorter than 22
      {0x8F, 0x87, kMono, "22"},
      {0x70, 0x01, kMono, "0;4"},  // shorter than 27;4
  }};
  for (const SgrCase& k : kCases) {
    SCOPED_TRACE("from " + std::to_string(k.from) + " to " + std::to_string(k.to));
    RendererState state;
    Frame frame = blankFrame(0x17);
    // This is the only cell that can differ from the blank screen, so the first render leaves the
    // pen on `from`. The character stays 'A' in the second, which makes the attribute the only
    // change.
    setCell(frame, 5, 5, 'A', k.from);
    renderFrame(state, frame, k.options);
    setCell(frame, 5, 5, 'A', k.to);
    EXPECT_EQ(renderFrame(state, frame, k.options),
              std::string("\x1b[6;6H\x1b[") + k.params + "mA");
  }
}

TEST(RendererBytes, ColourNeverUsesBoldForBrightness) {
  RendererState state;
  Frame frame = blankFrame(0x07);
  // All 256 attributes fit in rows 0 to 3, the last one at row 3, column 15.
  for (int i = 0; i < 256; ++i) setCell(frame, i / 80, i % 80, 'x', static_cast<uint8_t>(i));
  for (const std::string& params : sgrParams(renderFrame(state, frame, kColour))) {
    // The added semicolons let a lone 1 match at either end of the list, while 31, 41 or 91 do not
    // match.
    EXPECT_EQ((";" + params + ";").find(";1;"), std::string::npos) << params;
  }
}

struct EraseCase {
  const char* name;
  // `to` is exclusive: 10 to 40 is 30 cells, hence ESC[30X.
  int from, to;  // columns of row 3 that turn blank
  uint8_t attr;
  const char* after;  // new white-on-red text from column `to`
  const char* bytes;
};

// Row 3 holds text across the row; part of it turns blank.
TEST(RendererBytes, BlankRunsAreErasedWhenShorter) {
  // ESC[K erases to the row's end and ESC[nX erases n cells; neither moves the cursor. That is why
  // text after an erase needs its own move, ESC[4;41H before XXXX. Two blanks go out as spaces
  // because two bytes beat the four of ESC[2X.
  constexpr std::array<EraseCase, 6> kCases = {{
      {"to_row_end", 40, 80, 0x17, "", "\x1b[4;41H\x1b[K"},
      {"middle", 10, 40, 0x17, "", "\x1b[4;11H\x1b[30X"},
      {"middle_other_background", 10, 41, 0x47, "", "\x1b[4;11H\x1b[41m\x1b[31X"},
      {"to_row_end_other_background", 70, 80, 0x27, "", "\x1b[4;71H\x1b[42m\x1b[K"},
      {"short_run_as_spaces", 10, 12, 0x17, "", "\x1b[4;11H  "},
      // Text on red follows: the one SGR before the erase sets its colours too.
      {"then_text_on_that_background", 10, 40, 0x47, "XXXX",
       "\x1b[4;11H\x1b[97;41m\x1b[30X\x1b[4;41HXXXX"},
  }};
  for (const EraseCase& k : kCases) {
    SCOPED_TRACE(k.name);
    RendererState state;
    Frame frame = blankFrame(0x17);
    // Letters fill the row without a blank, so each cell blanked later is a real change and the
    // run has the full length. The whole screen is 0x17, so the pen rests there and blanks on that
    // background need no SGR.
    for (int col = 0; col < 80; ++col)
      setCell(frame, 3, col, static_cast<uint8_t>('a' + col % 26), 0x17);
    renderFrame(state, frame, kColour);
    for (int col = k.from; col < k.to; ++col) setCell(frame, 3, col, ' ', k.attr);
    putText(frame, 3, k.to, k.after, 0x4F);
    EXPECT_EQ(renderFrame(state, frame, kColour), k.bytes);
  }
}

// Terminals differ in whether an erase takes on reverse video or underline, so a monochrome
// screen writes such blanks out and erases only plain ones.
TEST(RendererBytes, MonochromeErasesOnlyPlainBlanks) {
  RendererState state;
  Frame frame = blankFrame(0x07);
  for (int col = 0; col < 80; ++col) setCell(frame, 3, col, 'a', 0x07);
  renderFrame(state, frame, kMono);
  for (int col = 10; col < 30; ++col) setCell(frame, 3, col, ' ', 0x70);
  for (int col = 30; col < 50; ++col) setCell(frame, 3, col, ' ', 0x07);
  for (int col = 50; col < 80; ++col) setCell(frame, 3, col, ' ', 0x01);
  // The twenty reversed spaces carry the cursor to column 31, so the plain run starts there
  // without a move. Its erase leaves the cursor in place, so the underlined run needs ESC[4;51H.
  EXPECT_EQ(renderFrame(state, frame, kMono), "\x1b[4;11H\x1b[7m" + std::string(20, ' ') +
                                                  "\x1b[0m\x1b[20X\x1b[4;51H\x1b[4m" +
                                                  std::string(30, ' '));
}

// Unchanged cells between two changes are rewritten when that is shorter than a move.
TEST(RendererBytes, ShortGapIsRewrittenNotJumped) {
  RendererState state;
  Frame frame = blankFrame(0x17);
  putText(frame, 8, 0, "abcdefghij", 0x17);
  renderFrame(state, frame, kColour);
  putText(frame, 8, 2, "C", 0x17);
  putText(frame, 8, 5, "F", 0x17);
  // The gap "de" costs two bytes, while the move ESC[9;6H would cost six.
  EXPECT_EQ(renderFrame(state, frame, kColour), "\x1b[9;3HCdeF");
  putText(frame, 8, 0, "A", 0x17);
  putText(frame, 8, 9, "J", 0x17);
  // Here the gap is eight cells, columns 1 to 8, and the move ESC[9;10H takes seven bytes, so
  // jumping wins.
  EXPECT_EQ(renderFrame(state, frame, kColour), "\x1b[9HA\x1b[9;10HJ");
}

struct SyncCase {
  const char* name;
  bool syncOutput;
  int changedRows;  // -1: a repaint
  bool wrapped;
};

TEST(RendererBytes, SynchronizedUpdateWrapsOnlyLargeFrames) {
  constexpr std::array<SyncCase, 5> kCases = {{{"repaint", true, -1, true},
                                               {"repaint_no_sync", false, -1, false},
                                               {"one_run", true, 1, false},
                                               {"many_runs", true, 10, true},
                                               {"many_runs_no_sync", false, 10, false}}};
  for (const SyncCase& k : kCases) {
    SCOPED_TRACE(k.name);
    const RenderOptions options{false, false, k.syncOutput};
    RendererState state;
    Frame frame = entryScreen(5, 10);
    // For a repaint this first render is skipped, so that the one measured below is the first into
    // an empty state.
    if (k.changedRows >= 0) renderFrame(state, frame, options);
    // Ten changes land on rows 4, 6 and so on to 22. They stay inside the 25 rows, miss the field
    // on row 5, and the unchanged rows between keep them separate runs.
    for (int row = 0; row < k.changedRows; ++row) putText(frame, row * 2 + 4, 20, "x", 0x1E);
    const std::string bytes = renderFrame(state, frame, options);
    const bool starts = bytes.rfind("\x1b[?2026h", 0) == 0;
    const bool ends = bytes.size() >= 8 && bytes.compare(bytes.size() - 8, 8, "\x1b[?2026l") == 0;
    EXPECT_EQ(starts, k.wrapped);
    EXPECT_EQ(ends, k.wrapped);
    // A wrapped frame has the number right after ESC [ ?, at offset 3. An unwrapped one must not
    // contain it anywhere, not only at its ends.
    EXPECT_EQ(bytes.find("2026"), k.wrapped ? 3u : std::string::npos);
  }
}

struct CursorStep {
  int col;
  bool visible;
  CursorStyle style;
  const char* bytes;
};

// Visibility and shape go out when they change, and a hidden cursor is not moved.
TEST(RendererBytes, CursorStateOnlyWhenChanged) {
  // The steps build on each other and their order matters. Step 3 moves and reshapes a hidden
  // cursor and sends nothing, so the terminal still has a block at column 10; step 4 returns to
  // exactly that and only has to show it. The empty first step relies on Underline being the style
  // the frame starts with.
  constexpr std::array<CursorStep, 6> kSteps = {
      {{10, true, CursorStyle::Underline, ""},
       {10, true, CursorStyle::Block, "\x1b[2 q"},
       {10, false, CursorStyle::Block, "\x1b[?25l"},
       {30, false, CursorStyle::Underline, ""},
       {10, true, CursorStyle::Block, "\x1b[?25h"},
       {12, true, CursorStyle::Underline, "\x1b[4 q\x1b[6;13H"}}};
  RendererState state;
  Frame frame = entryScreen(5, 10);
  renderFrame(state, frame, kColour);
  int stepNo = 0;
  for (const CursorStep& step : kSteps) {
    SCOPED_TRACE("step " + std::to_string(stepNo++));
    frame.cursorCol = step.col;
    frame.cursorVisible = step.visible;
    frame.cursorStyle = step.style;
    EXPECT_EQ(renderFrame(state, frame, kColour), step.bytes);
  }
}

struct RepaintCase {
  const char* name;
  // The lambdas in the table capture nothing, so they convert to this plain function pointer and
  // the table can be constexpr.
  void (*change)(RendererState&, Frame&, RenderOptions&);
  bool repaints;
};

TEST(RendererBytes, RepaintWhenTheTerminalIsUnknownOrDifferent) {
  // A new colour mode changes how every cell has to look although the frame is the same, so the
  // screen must be painted again. syncOutput only affects the wrapping of the output and leaves
  // what is on screen valid.
  constexpr std::array<RepaintCase, 6> kCases = {{
      {"invalidated", [](RendererState& s, Frame&, RenderOptions&) { rendererInvalidate(s); },
       true},
      {"resized", [](RendererState&, Frame& f, RenderOptions&) { f = blankFrame(0x17, 30, 100); },
       true},
      {"to_monochrome", [](RendererState&, Frame&, RenderOptions& o) { o.monochrome = true; },
       true},
      {"to_truecolor", [](RendererState&, Frame&, RenderOptions& o) { o.truecolor = true; }, true},
      {"sync_learned", [](RendererState&, Frame&, RenderOptions& o) { o.syncOutput = true; },
       false},
      {"nothing", [](RendererState&, Frame&, RenderOptions&) {}, false},
  }};
  for (const RepaintCase& k : kCases) {
    SCOPED_TRACE(k.name);
    RendererState state;
    Frame frame = entryScreen(5, 10);
    RenderOptions options = kColour;
    renderFrame(state, frame, options);
    k.change(state, frame, options);
    // The clear ESC[2J is taken as the sign of a repaint, as an update of changed cells does not
    // send it.
    EXPECT_EQ(renderFrame(state, frame, options).find("\x1b[2J") != std::string::npos, k.repaints);
  }
}

TEST(RendererBytes, MalformedFrameIsRefusedAndChangesNothing) {
  RendererState state;
  Frame frame = entryScreen(5, 10);
  renderFrame(state, frame, kColour);
  Frame bad = frame;
  // One byte short, 3999 instead of 4000, the cells no longer match the frame's rows and columns.
  bad.cells.pop_back();
  EXPECT_EQ(renderFrame(state, bad, kColour), "");
  EXPECT_TRUE(state.valid);
  frame.cursorCol = 11;
  // The move alone comes out, which shows that the refused frame left both the remembered cells
  // and the terminal position as they were.
  EXPECT_EQ(renderFrame(state, frame, kColour), "\x1b[6;12H");
}

// The end of the CSI sequence at `at` (ESC [ parameters final), or npos when it is not one.
size_t csiEnd(const std::string& bytes, size_t at) {
  if (at + 1 >= bytes.size() || bytes[at + 1] != '[') return std::string::npos;
  size_t i = at + 2;
  // The space is in the set for the cursor shape sequence, ESC[2 q, which has one before its final
  // letter.
  while (i < bytes.size() &&
         std::string_view("0123456789;? ").find(bytes[i]) != std::string::npos) {
    ++i;
  }
  // A sequence cut off by the end of the string is refused, as is one whose final byte lies
  // outside '@' to '~'.
  if (i >= bytes.size() || bytes[i] < '@' || bytes[i] > '~') return std::string::npos;
  return i + 1;
}

// The end of the UTF-8 character at `at` and its code point, or npos when it is malformed.
size_t utf8End(const std::string& bytes, size_t at, uint32_t& cp) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  // A continuation byte, 0x80 to 0xBF, cannot start a character and gets length 0, which is
  // refused below.
  const size_t length = lead < 0x80    ? 1
                        : lead >= 0xF0 ? 4
                        : lead >= 0xE0 ? 3
                        : lead >= 0xC0 ? 2
                                       : 0;
  if (length == 0 || at + length > bytes.size()) return std::string::npos;
  // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
  // four. For E2 94 80 the lead gives 2, the next byte makes it 0x94 and the last 0x2500.
  cp = length == 1 ? lead : lead & (0x7Fu >> length);
  for (size_t k = 1; k < length; ++k) {
    const auto c = static_cast<unsigned char>(bytes[at + k]);
    if ((c & 0xC0) != 0x80) return std::string::npos;
    cp = cp << 6 | (c & 0x3Fu);
  }
  return at + length;
}

// What may reach the terminal: our CSI sequences and UTF-8 text with no control in it.
std::string firstForeignControl(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size();) {
    // An ESC that starts no complete CSI sequence falls through to the decoder below, comes out as
    // code point 27 and is reported as a control.
    const size_t end = bytes[i] == '\x1b' ? csiEnd(bytes, i) : std::string::npos;
    if (end != std::string::npos) {
      i = end;
      continue;
    }
    uint32_t cp = 0;
    const size_t next = utf8End(bytes, i, cp);
    if (next == std::string::npos) return "bad UTF-8 at " + std::to_string(i);
    // The test is on code points because bytes 0x80 to 0x9F are legitimate inside UTF-8
    // characters. The control U+009B arrives as C2 9B and is caught only once decoded. Newline and
    // carriage return are refused too.
    if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
      return "control " + std::to_string(cp) + " at " + std::to_string(i);
    }
    i = next;
  }
  return {};
}

TEST(RendererBytes, NoCellByteReachesTheTerminalAsAControl) {
  for (const RenderOptions& options : {kColour, kTruecolor, kMono}) {
    std::mt19937 rng(3);
    RendererState state;
    Frame frame = blankFrame(0x07);
    for (size_t i = 0; i < frame.cells.size(); i += 2) {
      // The cast wraps at 256, so the 2000 cells hold each byte value at least seven times.
      frame.cells[i] = static_cast<uint8_t>(i / 2);  // every byte value, many times over
      frame.cells[i + 1] = static_cast<uint8_t>(rng());
    }
    EXPECT_EQ(firstForeignControl(renderFrame(state, frame, options)), "");
    // The second render goes through the update of changed cells instead of the repaint, so both
    // ways of writing a cell are checked.
    for (size_t i = 0; i < frame.cells.size(); i += 2) frame.cells[i] = static_cast<uint8_t>(rng());
    EXPECT_EQ(firstForeignControl(renderFrame(state, frame, options)), "");
  }
}

}  // namespace
}  // namespace sslog
