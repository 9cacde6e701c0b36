// The six pictures as a terminal shows them: video memory turned into the renderer's
// 16-colour bytes, fed to libvterm and read back, must equal the pictures' fixtures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/cp437.h"
#include "platform/headless/headless.h"
#include "platform/terminal/renderer.h"
#include "screens/picture_table.h"
#include "screens/screen_fixture.h"

#ifdef SSLOG_HAVE_VTERM
#include "terminal/vterm_screen.h"
#endif

namespace sslog::test {
namespace {

#ifdef SSLOG_HAVE_VTERM

// The frame the terminal backend would send for the machine's screen, cursor hidden as it
// is while a picture is up.
Frame frameOf(const Machine& m) {
  Frame frame;
  frame.rows = m.video.rows;
  frame.cols = m.video.cols;
  frame.cells = m.video.mem;
  frame.cursorVisible = false;
  return frame;
}

// The PC colour behind a 16-colour palette index, or -1 for anything else.
int pcColour(const VTermColor& c) {
  if (!VTERM_COLOR_IS_INDEXED(&c) || VTERM_COLOR_IS_DEFAULT_FG(&c) ||
      VTERM_COLOR_IS_DEFAULT_BG(&c) || c.indexed.idx > 15) {
    return -1;
  }
  return kAnsiIndex[c.indexed.idx & 7] + (c.indexed.idx >= 8 ? 8 : 0);
}

// One terminal cell as the character and attribute bytes that would show it. What cannot
// be read back (a glyph outside code page 437, a colour off the palette, bold or reverse)
// is added to `problems`; a blank's foreground is not asked for, it does not show.
void readCell(const VtermScreen& s, int row, int col, ScreenCells& cells, std::string& problems) {
  const VTermScreenCell c = s.cell(row, col);
  const int ch = cp437FromUnicode(shownGlyph(c));
  const int fg = pcColour(c.fg), bg = pcColour(c.bg);
  const bool blank = ch == ' ';
  std::string why;
  if (ch < 0) {
    char code[24];
    std::snprintf(code, sizeof code, " glyph U+%04X", static_cast<unsigned>(shownGlyph(c)));
    why += code;
  }
  if (bg < 0 || bg > 7) why += " background off the palette";
  if (fg < 0 && !blank) why += " foreground off the palette";
  if (c.width != 1 || c.attrs.bold || c.attrs.reverse || c.attrs.underline) why += " stray attrs";
  if (!why.empty()) {
    problems +=
        "row " + std::to_string(row + 1) + ", column " + std::to_string(col + 1) + ":" + why + "\n";
  }
  const size_t i = static_cast<size_t>((row * kFixtureCols + col) * 2);
  cells[i] = static_cast<uint8_t>(ch < 0 ? '?' : ch);
  cells[i + 1] =
      static_cast<uint8_t>((fg < 0 ? 0 : fg) | (bg < 0 ? 0 : bg) << 4 | (c.attrs.blink ? 0x80 : 0));
}

ScreenCells readBack(const VtermScreen& s, std::string& problems) {
  ScreenCells cells(kFixtureRows * kFixtureCols * 2);
  for (int row = 0; row < kFixtureRows; ++row) {
    for (int col = 0; col < kFixtureCols; ++col) readCell(s, row, col, cells, problems);
  }
  return cells;
}

// Shows the picture on a fresh headless machine and sends its screen to the terminal.
void showAndSend(const Picture& picture, VtermScreen& screen, RendererState& state) {
  HeadlessBackend b;
  Machine m;
  headlessMachine(m, b);
  Toolkit tk;
  ToolkitAttach(tk, m);
  picture.show(tk, 0, 0);
  screen.feed(renderFrame(state, frameOf(m), RenderOptions{}));
}

const Picture& pictureNamed(const std::string& name) {
  for (const Picture& picture : kPictures) {
    if (name == picture.name) return picture;
  }
  ADD_FAILURE() << "no picture " << name;
  return kPictures[0];
}

void expectTerminalShows(const VtermScreen& screen, const Picture& picture) {
  const FixtureLoad want = loadScreenFixture(picture.fixture);
  ASSERT_TRUE(want.ok) << want.error;
  std::string problems;
  const ScreenCells shown = readBack(screen, problems);
  EXPECT_EQ(problems, "");
  EXPECT_TRUE(screenMatches(want.cells, shown, CellCompare::AsShown));
}

#define SKIP_WITHOUT_VTERM()

#else
#define SKIP_WITHOUT_VTERM() \
  GTEST_SKIP() << "libvterm was not found when building: nothing to feed the bytes to"
#endif

class PicturesInVterm : public ::testing::TestWithParam<Picture> {};

INSTANTIATE_TEST_SUITE_P(All, PicturesInVterm, ::testing::ValuesIn(kPictures),
                         [](const ::testing::TestParamInfo<Picture>& picture) {
                           return std::string(picture.param.name);
                         });

// Each picture painted on a terminal that showed nothing before.
TEST_P(PicturesInVterm, RepaintShowsTheFixture) {
  SKIP_WITHOUT_VTERM();
#ifdef SSLOG_HAVE_VTERM
  VtermScreen screen(kFixtureRows, kFixtureCols);
  RendererState state;
  showAndSend(GetParam(), screen, state);
  expectTerminalShows(screen, GetParam());
#endif
}

// The program goes from one picture to the next (the help pages, either section list and
// back to the main screen): each change is sent as a diff of the one before.
TEST(PicturesInVtermWalk, EachPictureAfterAnother) {
  SKIP_WITHOUT_VTERM();
#ifdef SSLOG_HAVE_VTERM
  VtermScreen screen(kFixtureRows, kFixtureCols);
  RendererState state;
  for (const char* name :
       {"MainScreen", "FieldHelpScreen", "HelpTextScreen", "FieldHelpScreen", "MainScreen",
        "SectionListScreen", "MainScreen", "CurrentSectionListScreen", "SectionListScreen",
        "MainScreen", "StarFieldScreen"}) {
    SCOPED_TRACE(name);
    const Picture& picture = pictureNamed(name);
    showAndSend(picture, screen, state);
    expectTerminalShows(screen, picture);
  }
#endif
}

}  // namespace
}  // namespace sslog::test
