#include "toolkit/edit_field.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/key_codes.h"

namespace sslog {
namespace {

// Scan codes of the keys the editor acts on that only it knows by name.
constexpr uint8_t kScanCtrlBreak = 0;
constexpr uint8_t kScanC = 46;

constexpr uint8_t kGreyKeyMark = 224;  // the enhanced keyboard's mark on its grey keys

// The keypad block, scan 71..83, and the character printed on each of its keys.
constexpr uint8_t kKeypadFirst = 71;
constexpr uint8_t kKeypadLast = 83;
constexpr char kKeypadChars[] = "789-456+1230.";

// The cursor while a key is being worked on: start line 22 below end line 0 shows nothing.
constexpr uint8_t kHiddenCursorStart = 0x16;
constexpr uint8_t kHiddenCursorEnd = 0;

// ShiftState bits handed back to the caller.
constexpr int kStateShift = 1;
constexpr int kStateCtrl = 4;
constexpr int kStateAlt = 8;

struct FieldEdit {
  Toolkit& tk;
  ToolkitParams& p;
  int len = 0;
  uint8_t fill = ' ';
  std::vector<uint8_t> cells;  // positions 1..len; [0] and [len + 1] are never shown
  int pos = 1;
  bool insert = false;
};

uint8_t& cell(FieldEdit& f, int position) { return f.cells[static_cast<size_t>(position)]; }

// Spaces and fill characters both count as white between words.
bool isBlank(const FieldEdit& f, uint8_t ch) { return ch == ' ' || ch == f.fill; }

// Position of the last character that holds something, 0 when the field is empty.
int lastUsed(FieldEdit& f) {
  for (int i = f.len; i >= 1; --i) {
    const uint8_t ch = cell(f, i);
    if (!isBlank(f, ch) && ch != 0) return i;
  }
  return 0;
}

// The whole field, cell after cell through video memory, so a long one runs on to the
// next row.
void redraw(FieldEdit& f) {
  Video& video = f.tk.machine->video;
  const auto attr = static_cast<uint8_t>(f.p.TextAttr);
  int offset = videoOffset(video, f.p.Row - 1, f.p.Column - 1);
  const auto size = static_cast<int>(video.mem.size());
  for (int i = 1; i <= f.len; ++i, offset += 2) {
    if (offset < 0 || offset + 1 >= size) continue;
    video.mem[static_cast<size_t>(offset)] = cell(f, i);
    video.mem[static_cast<size_t>(offset) + 1] = attr;
  }
}

// The hardware cursor on the current position, shaped for insert or overtype.
void showCursor(FieldEdit& f) {
  Video& video = f.tk.machine->video;
  const int columns = f.p.ScreenColumns > 0 ? f.p.ScreenColumns : video.cols;
  int row = f.p.Row;
  int col = f.p.Column + f.pos - 1;
  while (col > columns + 1) {
    col -= columns;
    ++row;
  }
  videoSetCursor(video, row - 1, col - 1);
  if (f.insert) {
    videoSetCursorShape(video, static_cast<uint8_t>(f.p.CursorTopInsert),
                        static_cast<uint8_t>(f.p.CursorBottomInsert));
  } else {
    videoSetCursorShape(video, static_cast<uint8_t>(f.p.CursorTopNormal),
                        static_cast<uint8_t>(f.p.CursorBottomNormal));
  }
}

// Keypad keys give their printed character only with Num Lock; the word moves and the
// grey Ctrl+End are extended keys whatever character the BIOS put with them.
uint8_t normaliseChar(uint8_t scan, uint8_t ch) {
  if (scan >= kKeypadFirst && scan <= kKeypadLast) {
    return ch == static_cast<uint8_t>(kKeypadChars[scan - kKeypadFirst]) ? ch : 0;
  }
  if (scan == kScanCtrlLeft || scan == kScanCtrlRight) return 0;
  if (scan == kScanCtrlEnd && ch == kGreyKeyMark) return 0;
  return ch;
}

// Takes out the character at `at`; the rest closes up and the last cell becomes empty.
void deleteAt(FieldEdit& f, int at) {
  if (at > f.len) {
    Beep(f.tk);
    return;
  }
  for (int i = at; i < f.len; ++i) cell(f, i) = cell(f, i + 1);
  cell(f, f.len) = f.fill;
  redraw(f);
}

// Just past the last character; the empty cell there turns into a space, so that what
// is typed next joins the text.
void moveToEnd(FieldEdit& f) {
  const int n = lastUsed(f);
  if (n == 0) return;
  f.pos = n + 1;
  if (n < f.len) {
    cell(f, n + 1) = ' ';
    redraw(f);
  }
}

void moveRight(FieldEdit& f) {
  if (f.pos >= f.len) {
    Beep(f.tk);
    if (f.pos > f.len) Beep(f.tk);
    return;
  }
  // Stepping over an empty cell makes it part of the text.
  if (cell(f, f.pos + 1) == f.fill) {
    cell(f, f.pos + 1) = ' ';
    redraw(f);
  }
  ++f.pos;
}

// Steps from the cursor (step -1 or +1) to the next blank and stops beside it, on the far
// side in the direction of travel; the ends of the field stop the move.
void wordMove(FieldEdit& f, int step) {
  if (f.len < 1) return;
  for (int q = f.pos + step;; q += step) {
    if (q <= 1) {
      f.pos = 1;
      return;
    }
    if (q >= f.len) {
      f.pos = f.len;
      return;
    }
    if (isBlank(f, cell(f, q))) {
      f.pos = std::clamp(q + step, 1, f.len);
      return;
    }
  }
}

// `count` spaces at `at`, pushing the rest right; what passes the end is lost.
void insertSpaces(FieldEdit& f, int at, int count) {
  if (count <= 0) return;
  if (f.len - at + 1 < count) {
    for (int i = at; i <= f.len; ++i) cell(f, i) = ' ';
    return;
  }
  for (int i = f.len; i >= at + count; --i) cell(f, i) = cell(f, i - count);
  for (int i = at; i < at + count; ++i) cell(f, i) = ' ';
}

// To the next tab stop: insert mode opens up the gap, overtype jumps it. Past the text
// the cursor only goes as far as End would take it.
void tabKey(FieldEdit& f) {
  if (f.pos > f.len) {
    Beep(f.tk);
    return;
  }
  const int width = f.p.TabWidth;
  if (width < 1) return;  // a field without tab stops
  if (f.pos > lastUsed(f)) return;
  const int d = width - (f.pos - 1) % width;
  int target = f.pos + d;
  if (f.insert) {
    insertSpaces(f, f.pos, d - 1);
    target = f.pos + d - 1;
  }
  if (target > lastUsed(f)) {
    moveToEnd(f);
  } else {
    f.pos = target;
  }
  redraw(f);
}

void typeChar(FieldEdit& f, uint8_t ch) {
  if (f.pos > f.len) {
    Beep(f.tk);
    return;
  }
  if (f.insert) {
    for (int i = f.len; i > f.pos; --i) cell(f, i) = cell(f, i - 1);
  }
  cell(f, f.pos) = ch;
  ++f.pos;
  redraw(f);
}

// An extended key (no character); true when it ends the edit.
bool extendedKey(FieldEdit& f, uint8_t scan) {
  switch (scan) {
    case kScanIns:  // the editor's own mode; the BIOS toggle is not touched
      f.insert = !f.insert;
      return false;
    case kScanDel:
      deleteAt(f, f.pos);
      return false;
    default:
      break;
  }
  // The caller wants the cursor keys for itself (moving between fields).
  if (f.p.Param1 != 0) return true;
  switch (scan) {
    case kScanHome:
      f.pos = 1;
      return false;
    case kScanLeft:
      f.pos = std::max(f.pos - 1, 1);
      return false;
    case kScanRight:
      moveRight(f);
      return false;
    case kScanEnd:
      moveToEnd(f);
      return false;
    case kScanCtrlLeft:
      if (f.pos > 1) wordMove(f, -1);
      return false;
    case kScanCtrlRight:  // nothing to do on a blank or past the field
      if (f.pos <= f.len && !isBlank(f, cell(f, f.pos))) wordMove(f, 1);
      return false;
    case kScanCtrlEnd:  // clears from the cursor to the end of the field
      for (int i = f.pos; i <= f.len; ++i) cell(f, i) = f.fill;
      redraw(f);
      return false;
    default:
      return true;  // function keys, Up, Down, PgUp, PgDn, Alt+letter: the caller's
  }
}

// A key with a character; true when it ends the edit.
bool characterKey(FieldEdit& f, uint8_t ch) {
  switch (ch) {
    case kCharBackspace:
      if (f.pos > 1) deleteAt(f, --f.pos);
      return false;
    case kCharTab:
      tabKey(f);
      return false;
    case kCharEnter:
    case kCharEscape:
      return true;
    default:
      break;
  }
  // Other control characters go into the field only when the caller asks for them.
  if (ch >= ' ' || f.p.Param3 != 0) typeChar(f, ch);
  return false;
}

// Copies the text into the work buffer and finds the starting position.
void setUp(FieldEdit& f, const std::string& text) {
  f.cells.assign(static_cast<size_t>(f.len) + 2, f.fill);
  const int copied = std::min(static_cast<int>(text.size()), f.len);
  for (int i = 0; i < copied; ++i) {
    cell(f, i + 1) = static_cast<uint8_t>(text[static_cast<size_t>(i)]);
  }
  f.insert = (f.tk.machine->keyboard.flags & kFlagInsert) != 0;
  if (f.p.Param4 != 0) {
    // A position off the field would write outside it; the cursor stays within reach.
    f.pos = std::clamp(static_cast<int>(f.p.Param4), 1, f.len + 1);
    return;
  }
  f.pos = 1;
  for (int i = 1; i <= f.len; ++i) {
    if (!isBlank(f, cell(f, i))) {
      f.pos = i;
      return;
    }
  }
}

std::string finish(FieldEdit& f, uint8_t scan, uint8_t ch, int state) {
  f.p.ScanCode = scan;
  f.p.AsciiCode = ch;
  f.p.ShiftState = static_cast<int16_t>(state);
  f.p.Param4 = static_cast<int16_t>(f.pos);
  const int n = lastUsed(f);
  return std::string(f.cells.begin() + 1, f.cells.begin() + 1 + n);
}

}  // namespace

std::string EditField(Toolkit& tk, const std::string& text, ToolkitParams& p) {
  tk.ToolkitError = 0;
  int len = std::max(static_cast<int>(p.Length), 0);
  if (len > kMaxFieldLength) {
    len = kMaxFieldLength;
    tk.ToolkitError = -1;
  }
  FieldEdit f{tk, p, len, static_cast<uint8_t>(p.FillChar), {}, 1, false};
  setUp(f, text);

  Machine& m = *tk.machine;
  for (;;) {
    showCursor(f);
    const BufferedKey key = readKey(m);
    const uint8_t scan = keyScan(key.word);
    const uint8_t ch = normaliseChar(scan, keyChar(key.word));
    const uint8_t flags = m.keyboard.flags;
    // The right Shift is left out: the caller tells only the left one apart.
    int state = ((flags & kFlagLeftShift) != 0 ? kStateShift : 0) |
                ((flags & kFlagCtrl) != 0 ? kStateCtrl : 0);
    videoSetCursorShape(m.video, kHiddenCursorStart, kHiddenCursorEnd);
    if ((flags & kFlagCtrl) != 0) {
      // Some callers take every Ctrl key as a command of their own.
      if (p.Param2 != 0) return finish(f, scan, ch, state);
      // Ctrl+C and Ctrl-Break must not break into the program.
      if (scan == kScanC || scan == kScanCtrlBreak) {
        Beep(tk);
        continue;
      }
    }
    if ((flags & kFlagAlt) != 0) state |= kStateAlt;
    const bool ends = ch == 0 ? extendedKey(f, scan) : characterKey(f, ch);
    if (ends) return finish(f, scan, ch, state);
  }
}

}  // namespace sslog
