#pragma once
// A libvterm screen that the renderer's bytes are fed to, read back cell by cell, for the
// terminal tests. Include it only where SSLOG_HAVE_VTERM is defined.
#include <vterm.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "platform/cp437.h"

namespace sslog {

// The ANSI colour number of each PC colour 0..7 (the PC counts blue as 1, ANSI red as 1);
// the bright PC colours 8..15 are the ANSI ones plus 8. The table is its own inverse.
constexpr std::array<int, 8> kAnsiIndex = {0, 4, 2, 6, 1, 5, 3, 7};

inline uint32_t rgbValue(const VTermColor& c) {
  return static_cast<uint32_t>(c.rgb.red << 16 | c.rgb.green << 8 | c.rgb.blue);
}

// The glyph a cell shows; libvterm leaves an erased cell without one.
inline uint32_t shownGlyph(const VTermScreenCell& c) { return c.chars[0] == 0 ? U' ' : c.chars[0]; }

class VtermScreen {
 public:
  // The backend turns autowrap off before the first frame; with it left on, a renderer that
  // trusted the cursor after the last column would write on the next row.
  VtermScreen(int rows, int cols, bool autowrap = false) : vt_(vterm_new(rows, cols)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.settermprop = &VtermScreen::onTermProp;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
    if (!autowrap) feed("\x1b[?7l");
  }
  ~VtermScreen() { vterm_free(vt_); }
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  void feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  void resize(int rows, int cols) { vterm_set_size(vt_, rows, cols); }

  VTermScreenCell cell(int row, int col) const {
    VTermScreenCell c{};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
    return c;
  }
  // `count` cells of row `row` from column `col` (0-based) as UTF-8 text, an erased cell
  // as a blank; the whole row by default.
  std::string rowText(int row, int col = 0, int count = -1) const {
    int rows = 0, cols = 0;
    vterm_get_size(vt_, &rows, &cols);
    const int end = count < 0 ? cols : std::min(cols, col + count);
    std::string text;
    for (; col < end; ++col) {
      char buf[4];
      text.append(buf, static_cast<size_t>(appendUtf8(shownGlyph(cell(row, col)), buf)));
    }
    return text;
  }
  VTermPos cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }
  bool cursorVisible() const { return cursorVisible_; }
  int cursorShape() const { return cursorShape_; }

  uint32_t rgbOf(VTermColor colour) const {
    vterm_screen_convert_color_to_rgb(screen_, &colour);
    return rgbValue(colour);
  }
  uint32_t paletteRgb(int index) const {
    VTermColor colour{};
    vterm_state_get_palette_color(vterm_obtain_state(vt_), index, &colour);
    return rgbOf(colour);
  }

 private:
  static int onTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<VtermScreen*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean != 0;
    if (prop == VTERM_PROP_CURSORSHAPE) self->cursorShape_ = value->number;
    return 1;
  }

  VTerm* vt_;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  bool cursorVisible_ = true;
  int cursorShape_ = VTERM_PROP_CURSORSHAPE_BLOCK;
};

}  // namespace sslog
