#include "platform/terminal/renderer.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp437.h"

namespace sslog {
namespace {

// The PC numbers its colours blue-green-red, ANSI red-green-blue.
constexpr std::array<int, 8> kAnsiOf = {0, 4, 2, 6, 1, 5, 3, 7};

struct Rgb {
  int r, g, b;
};
// The VGA's own palette, for terminals that take 24-bit colour.
constexpr std::array<Rgb, 16> kVga = {{{0x00, 0x00, 0x00},
                                       {0x00, 0x00, 0xAA},
                                       {0x00, 0xAA, 0x00},
                                       {0x00, 0xAA, 0xAA},
                                       {0xAA, 0x00, 0x00},
                                       {0xAA, 0x00, 0xAA},
                                       {0xAA, 0x55, 0x00},
                                       {0xAA, 0xAA, 0xAA},
                                       {0x55, 0x55, 0x55},
                                       {0x55, 0x55, 0xFF},
                                       {0x55, 0xFF, 0x55},
                                       {0x55, 0xFF, 0xFF},
                                       {0xFF, 0x55, 0x55},
                                       {0xFF, 0x55, 0xFF},
                                       {0xFF, 0xFF, 0x55},
                                       {0xFF, 0xFF, 0xFF}}};

// In colour the pen is the PC attribute itself. In monochrome it is these bits.
constexpr uint8_t kMonoBold = 0x01;
constexpr uint8_t kMonoUnderline = 0x02;
constexpr uint8_t kMonoReverse = 0x04;
constexpr uint8_t kMonoBlink = 0x08;
constexpr uint8_t kMonoAll = 0x0F;
constexpr uint8_t kMonoBlankShows = kMonoUnderline | kMonoReverse;  // what a blank can show
constexpr uint8_t kColourAll = 0xFF;
constexpr uint8_t kColourBackground = 0x70;  // all a blank shows in colour
constexpr uint8_t kBlink = 0x80;

constexpr int kPenUnknown = -1;
constexpr int kFewRuns = 3;  // more cursor moves than this are worth a synchronized update

// How one cell looks on the terminal: glyph, the pen it needs, and which bits of that pen
// matter. A blank in colour only needs the background, so any pen with it will do.
// Eight bytes, so that a row of them is copied cheaply.
struct Look {
  char32_t glyph = U' ';
  uint8_t pen = 0;
  uint8_t mask = 0;
  bool erasable = false;  // an erase (ECH, EL, ED) under a pen that fits draws it
};

Look lookColour(uint8_t ch, uint8_t attr) {
  Look look;
  look.glyph = cp437ToUnicode(ch);
  look.pen = attr;
  look.erasable = look.glyph == U' ';
  look.mask = look.erasable ? kColourBackground : kColourAll;
  return look;
}

// The monochrome adapter: 00 invisible, 70 reverse, 01 underline, bit 3 bright, bit 7 blink.
Look lookMono(uint8_t ch, uint8_t attr) {
  Look look;
  const int kind = attr & 0x77;
  if (kind == 0x00) {
    look.mask = kMonoBlankShows;
    look.erasable = true;
    return look;
  }
  int pen = 0;
  if (kind == 0x70) pen |= kMonoReverse;
  if (kind == 0x01) pen |= kMonoUnderline;
  if ((attr & 0x08) != 0) pen |= kMonoBold;
  if ((attr & kBlink) != 0) pen |= kMonoBlink;
  look.pen = static_cast<uint8_t>(pen);
  look.glyph = cp437ToUnicode(ch);
  if (look.glyph == U' ') {
    look.mask = kMonoBlankShows;
    look.erasable = (look.pen & kMonoBlankShows) == 0;
  } else {
    look.mask = kMonoAll;
  }
  return look;
}

Look lookOf(uint8_t ch, uint8_t attr, bool mono) {
  return mono ? lookMono(ch, attr) : lookColour(ch, attr);
}

bool sameLook(const Look& a, const Look& b) {
  return a.glyph == b.glyph && a.mask == b.mask && ((a.pen ^ b.pen) & b.mask) == 0;
}

bool penFits(int pen, const Look& look) {
  return pen != kPenUnknown && ((pen ^ look.pen) & look.mask) == 0;
}

// The pen to switch to for a cell: only the bits the cell cares about change.
int penFor(int pen, const Look& look) {
  if (pen == kPenUnknown) return look.pen;
  return (pen & ~look.mask) | (look.pen & look.mask);
}

int digitCount(int n) {
  int count = 1;
  while (n >= 10) {
    n /= 10;
    ++count;
  }
  return count;
}

int utf8Length(char32_t cp) {
  if (cp < 0x80) return 1;
  if (cp < 0x800) return 2;
  return cp < 0x10000 ? 3 : 4;
}

// A short byte buffer that digits are appended to by hand: SGR and moves are built here.
struct Chunk {
  std::array<char, 96> data;  // only data[0, len) is ever read
  int len = 0;
};

void put(Chunk& c, char ch) { c.data[static_cast<size_t>(c.len++)] = ch; }

void put(Chunk& c, const char* text) {
  while (*text != '\0') put(c, *text++);
}

void putNumber(Chunk& c, int n) {
  std::array<char, 12> digits{};
  int count = 0;
  do {
    digits[static_cast<size_t>(count++)] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (count > 0) put(c, digits[static_cast<size_t>(--count)]);
}

// One SGR parameter, with the separator when it is not the first.
void param(Chunk& c, int n) {
  if (c.len > 0) put(c, ';');
  putNumber(c, n);
}

void colourParam(Chunk& c, int colour, bool background, bool truecolor) {
  if (truecolor) {
    const Rgb& rgb = kVga[static_cast<size_t>(colour)];
    param(c, background ? 48 : 38);
    param(c, 2);
    param(c, rgb.r);
    param(c, rgb.g);
    param(c, rgb.b);
    return;
  }
  const int ansi = kAnsiOf[static_cast<size_t>(colour & 7)];
  if (background) {
    param(c, 40 + ansi);
  } else {
    param(c, (colour < 8 ? 30 : 90) + ansi);  // bright foreground by 90-97, never by bold
  }
}

void colourChanges(Chunk& c, int from, int to, bool truecolor) {
  if ((from & 0x0F) != (to & 0x0F)) colourParam(c, to & 0x0F, false, truecolor);
  if ((from & 0x70) != (to & 0x70)) colourParam(c, (to >> 4) & 7, true, truecolor);
  if ((from & kBlink) != (to & kBlink)) param(c, (to & kBlink) != 0 ? 5 : 25);
}

void colourReset(Chunk& c, int to, bool truecolor) {
  param(c, 0);
  colourParam(c, to & 0x0F, false, truecolor);
  colourParam(c, (to >> 4) & 7, true, truecolor);
  if ((to & kBlink) != 0) param(c, 5);
}

struct MonoFlag {
  int bit, on, off;
};
constexpr std::array<MonoFlag, 4> kMonoFlags = {
    {{kMonoBold, 1, 22}, {kMonoUnderline, 4, 24}, {kMonoReverse, 7, 27}, {kMonoBlink, 5, 25}}};

void monoChanges(Chunk& c, int from, int to) {
  for (const MonoFlag& flag : kMonoFlags) {
    if (((from ^ to) & flag.bit) != 0) param(c, (to & flag.bit) != 0 ? flag.on : flag.off);
  }
}

void monoReset(Chunk& c, int to) {
  param(c, 0);
  for (const MonoFlag& flag : kMonoFlags) {
    if ((to & flag.bit) != 0) param(c, flag.on);
  }
}

// The parameters that take the pen from `from` to `to`: the changed parts, or a reset and the
// whole pen when that is shorter (or the pen is not known).
// Both forms are built; the shorter one is left in `reset` or `changes`, which is returned.
const Chunk& sgrParams(int from, int to, const RenderOptions& options, Chunk& reset,
                       Chunk& changes) {
  if (options.monochrome) {
    monoReset(reset, to);
  } else {
    colourReset(reset, to, options.truecolor);
  }
  if (from == kPenUnknown) return reset;
  if (options.monochrome) {
    monoChanges(changes, from, to);
  } else {
    colourChanges(changes, from, to, options.truecolor);
  }
  return changes.len <= reset.len ? changes : reset;
}

int sgrCost(int from, const Look& look, const RenderOptions& options) {
  if (penFits(from, look)) return 0;
  Chunk reset, changes;
  return sgrParams(from, penFor(from, look), options, reset, changes).len + 3;  // ESC [ ... m
}

// What one frame's painting knows and builds: the output, the terminal's pen and cursor
// as they will be after the bytes so far, and the looks of the row being painted.
struct Paint {
  Paint(const RenderOptions& o, int width) : options(o), cols(width) {}
  const RenderOptions& options;
  int cols;
  std::string out;
  int pen = kPenUnknown;
  int row = -1, col = -1;  // terminal cursor, -1 unknown
  int moves = 0;
  int cursorRow = -1, cursorCol = -1;  // where the cursor goes at the end, -1 hidden
  int lastRow = -1;                    // the last row with a change
  std::vector<Look> next;
  std::vector<uint8_t> changed;
};

void append(Paint& p, const Chunk& c) { p.out.append(c.data.data(), static_cast<size_t>(c.len)); }

void setPen(Paint& p, const Look& look) {
  if (penFits(p.pen, look)) return;
  const int to = penFor(p.pen, look);
  Chunk reset, changes;
  p.out += "\x1b[";
  append(p, sgrParams(p.pen, to, p.options, reset, changes));
  p.out += 'm';
  p.pen = to;
}

// Column 1 is the default of CUP, so a move to the first column leaves it out.
int moveCost(int row, int col) {
  return col == 0 ? 3 + digitCount(row + 1) : 4 + digitCount(row + 1) + digitCount(col + 1);
}

void moveTo(Paint& p, int row, int col) {
  Chunk c;
  put(c, "\x1b[");
  putNumber(c, row + 1);
  if (col > 0) {
    put(c, ';');
    putNumber(c, col + 1);
  }
  put(c, 'H');
  append(p, c);
  p.row = row;
  p.col = col;
}

// A blank takes any pen with its background. When the pen must change anyway, take the
// whole pen of the changed text that follows on that background: it saves a second SGR.
const Look& penLookFor(const Paint& p, int col) {
  const Look& look = p.next[static_cast<size_t>(col)];
  if (look.glyph != U' ' || penFits(p.pen, look)) return look;
  for (int i = col + 1; i < p.cols; ++i) {
    const Look& ahead = p.next[static_cast<size_t>(i)];
    if (ahead.glyph == U' ') {
      if (!sameLook(look, ahead)) break;
      continue;
    }
    const bool fits = ((ahead.pen ^ look.pen) & look.mask) == 0;
    if (fits && p.changed[static_cast<size_t>(i)] != 0) return ahead;
    break;
  }
  return look;
}

void writeCell(Paint& p, int col) {
  setPen(p, penLookFor(p, col));
  std::array<char, 4> utf8{};
  const int n = appendUtf8(p.next[static_cast<size_t>(col)].glyph, utf8.data());
  p.out.append(utf8.data(), static_cast<size_t>(n));
  // After the last column the cursor stays or waits to wrap, depending on the terminal.
  if (++p.col >= p.cols) p.row = p.col = -1;
}

// Rewriting the cells [from, to) and then the cell `to`, against one move to `to`.
bool gapIsCheaper(const Paint& p, int row, int from, int to) {
  const int move = moveCost(row, to);
  if (to - from > move) return false;  // every cell costs at least a byte
  int pen = p.pen;
  int cost = 0;
  for (int i = from; i < to; ++i) {
    const Look& look = p.next[static_cast<size_t>(i)];
    cost += sgrCost(pen, look, p.options) + utf8Length(look.glyph);
    if (!penFits(pen, look)) pen = penFor(pen, look);
  }
  const Look& target = p.next[static_cast<size_t>(to)];
  cost += sgrCost(pen, target, p.options);
  return cost <= move + sgrCost(p.pen, target, p.options);
}

void reachCell(Paint& p, int row, int col) {
  if (p.row == row && p.col == col) return;
  if (p.row == row && p.col >= 0 && p.col < col && gapIsCheaper(p, row, p.col, col)) {
    while (p.col < col) writeCell(p, p.col);
    return;
  }
  moveTo(p, row, col);
  ++p.moves;
}

int nextChanged(const Paint& p, int col) {
  while (col < p.cols && p.changed[static_cast<size_t>(col)] == 0) ++col;
  return col;
}

// At a changed blank under the cursor: erase the run of like blanks when that is shorter
// than writing spaces. Returns the column to go on from, or -1 when spaces are better.
int eraseRun(Paint& p, int row, int col) {
  const Look& first = p.next[static_cast<size_t>(col)];
  int end = col;
  int lastChanged = col;
  while (end < p.cols) {
    const Look& look = p.next[static_cast<size_t>(end)];
    if (!look.erasable || !sameLook(first, look)) break;
    if (p.changed[static_cast<size_t>(end)] != 0) lastChanged = end;
    ++end;
  }
  const int count = lastChanged - col + 1;
  // An erase leaves the cursor where it is: good when the cursor is to end up there (the
  // key that rubs out a character), a move more when something follows on the row.
  const int follow = nextChanged(p, lastChanged + 1);
  const bool cursorStaysHere =
      follow == p.cols && row == p.lastRow && p.cursorRow == row && p.cursorCol == col;
  const int spaces = count + (cursorStaysHere ? moveCost(row, col) : 0);
  // Past the frame's last column lie the terminal's own cells, which an erase would paint.
  const bool frameEndsTheRow = p.options.termCols <= p.cols;
  if (end == p.cols && frameEndsTheRow && spaces > 3) {
    setPen(p, penLookFor(p, col));  // an erase fills with the pen's background
    p.out += "\x1b[K";              // the rest of the row is this blank
    return p.cols;
  }
  int penalty = 0;
  if (follow < p.cols) {
    const int move = moveCost(row, follow);
    const int gap = follow - lastChanged - 1;
    penalty = gap < move ? move - gap : 0;
  }
  if (3 + (count > 1 ? digitCount(count) : 0) + penalty >= spaces) return -1;
  setPen(p, penLookFor(p, col));
  Chunk c;
  put(c, "\x1b[");
  if (count > 1) putNumber(c, count);
  put(c, 'X');
  append(p, c);
  return lastChanged + 1;
}

void paintRow(Paint& p, int row) {
  int col = 0;
  for (;;) {
    col = nextChanged(p, col);
    if (col >= p.cols) return;
    reachCell(p, row, col);
    if (p.next[static_cast<size_t>(col)].erasable) {
      const int after = eraseRun(p, row, col);
      if (after >= 0) {
        col = after;
        continue;
      }
    }
    writeCell(p, col);
    ++col;
  }
}

// Looks of one row of `next` and which differ from what the terminal shows: the row of
// `last` or, after a clear, `cleared` everywhere. False when nothing in the row changed.
bool loadRow(Paint& p, const Frame& next, const Frame* last, const Look& cleared, int row) {
  const size_t width = static_cast<size_t>(p.cols) * 2;
  const uint8_t* now = next.cells.data() + static_cast<size_t>(row) * width;
  const uint8_t* was =
      last != nullptr ? last->cells.data() + static_cast<size_t>(row) * width : nullptr;
  if (was != nullptr && std::memcmp(now, was, width) == 0) return false;
  const bool mono = p.options.monochrome;
  bool any = false;
  for (size_t i = 0; i < static_cast<size_t>(p.cols); ++i) {
    const Look look = lookOf(now[2 * i], now[2 * i + 1], mono);
    bool differs = false;
    if (was == nullptr) {
      differs = !sameLook(cleared, look);
    } else if (now[2 * i] != was[2 * i] || now[2 * i + 1] != was[2 * i + 1]) {
      differs = !sameLook(lookOf(was[2 * i], was[2 * i + 1], mono), look);
    }
    p.next[i] = look;
    p.changed[i] = differs ? 1 : 0;
    any = any || differs;
  }
  return any;
}

// The pen to clear the screen with: the background most blanks have, so that a clear draws
// them all, and the attribute most text on that background has, so the pen is ready for it.
int clearPen(const Frame& next, bool mono) {
  if (mono) return 0;
  std::array<int, 8> blanks{};
  std::array<int, 256> attrs{};
  for (size_t i = 0; i + 1 < next.cells.size(); i += 2) {
    const uint8_t attr = next.cells[i + 1];
    if (cp437ToUnicode(next.cells[i]) == U' ') {
      ++blanks[static_cast<size_t>((attr >> 4) & 7)];
    } else {
      ++attrs[attr];
    }
  }
  int background = 0;
  for (int b = 1; b < 8; ++b) {
    if (blanks[static_cast<size_t>(b)] > blanks[static_cast<size_t>(background)]) background = b;
  }
  int best = (background << 4) | 7;
  for (int a = 0; a < 256; ++a) {
    const bool onBackground = ((a >> 4) & 7) == background;
    if (onBackground && attrs[static_cast<size_t>(a)] > attrs[static_cast<size_t>(best)]) best = a;
  }
  return best;
}

Look clearScreen(Paint& p, const Frame& next) {
  Look cleared;
  cleared.pen = static_cast<uint8_t>(clearPen(next, p.options.monochrome));
  cleared.mask = p.options.monochrome ? kMonoBlankShows : kColourBackground;
  cleared.erasable = true;
  p.pen = kPenUnknown;
  Look pen = cleared;
  pen.mask = p.options.monochrome ? kMonoAll : kColourAll;  // the whole pen, not a blank's
  setPen(p, pen);
  p.out += "\x1b[2J";
  return cleared;
}

// In a window larger than the frame, the cells beside and below it are the terminal's own:
// back to its default colours, whatever the clear's pen painted there.
void clearOutside(Paint& p, const Frame& next) {
  const bool wider = p.options.termCols > next.cols;
  const bool taller = p.options.termRows > next.rows;
  if (!wider && !taller) return;
  p.out += "\x1b[0m";
  p.pen = kPenUnknown;
  for (int row = 0; wider && row < next.rows; ++row) {
    moveTo(p, row, next.cols);
    p.out += "\x1b[K";
  }
  if (taller) {
    moveTo(p, next.rows, 0);
    p.out += "\x1b[J";
  }
  p.row = p.col = -1;  // outside the frame: the next cell moves there afresh
}

int clampTo(int value, int size) { return value < 0 ? 0 : (value >= size ? size - 1 : value); }

void placeCursor(Paint& p, RendererState& state, const Frame& next, bool shown) {
  if (!next.cursorVisible) return;
  const int style = static_cast<int>(next.cursorStyle);
  if (state.termCursorStyle != style) {
    p.out += next.cursorStyle == CursorStyle::Block ? "\x1b[2 q" : "\x1b[4 q";
    state.termCursorStyle = style;
  }
  if (p.row != p.cursorRow || p.col != p.cursorCol) moveTo(p, p.cursorRow, p.cursorCol);
  if (!shown) p.out += "\x1b[?25h";
}

// Takes over what the terminal is known to be, or forgets it for a repaint. A cursor that is
// going away is hidden first, so that it does not wander over the cells being drawn; in a
// repaint it is hidden in any case. Returns whether it is shown while the cells are drawn.
bool startFrame(Paint& p, RendererState& state, const Frame& next, bool repaint) {
  if (repaint) {
    state.termCursorStyle = -1;  // the terminal may have been used by someone else
  } else {
    p.pen = state.pen;
    p.row = state.termRow;
    p.col = state.termCol;
  }
  const bool shown = !repaint && state.termCursorVisible;
  if (repaint || (shown && !next.cursorVisible)) {
    p.out += "\x1b[?25l";
    return false;
  }
  return shown;
}

// The last row whose bytes differ: rows below it need not be looked at.
int lastChangedRow(const Frame& last, const Frame& next) {
  const size_t width = static_cast<size_t>(next.cols) * 2;
  for (int row = next.rows - 1; row >= 0; --row) {
    const size_t at = static_cast<size_t>(row) * width;
    if (std::memcmp(next.cells.data() + at, last.cells.data() + at, width) != 0) return row;
  }
  return -1;
}

bool needsRepaint(const RendererState& state, const Frame& next, const RenderOptions& options) {
  return !state.valid || state.last.rows != next.rows || state.last.cols != next.cols ||
         state.last.cells.size() != next.cells.size() ||
         state.drawnMonochrome != options.monochrome || state.drawnTermRows != options.termRows ||
         state.drawnTermCols != options.termCols ||
         (!options.monochrome && state.drawnTruecolor != options.truecolor);
}

void remember(RendererState& state, const Paint& p, const Frame& next) {
  state.valid = true;
  state.last = next;
  state.termRow = p.row;
  state.termCol = p.col;
  state.pen = p.pen;
  state.termCursorVisible = next.cursorVisible;
  state.drawnMonochrome = p.options.monochrome;
  state.drawnTruecolor = p.options.truecolor;
  state.drawnTermRows = p.options.termRows;
  state.drawnTermCols = p.options.termCols;
}

}  // namespace

std::string renderFrame(RendererState& state, const Frame& next, const RenderOptions& options) {
  if (next.rows <= 0 || next.cols <= 0 ||
      next.cells.size() != static_cast<size_t>(next.rows) * static_cast<size_t>(next.cols) * 2) {
    return {};
  }
  const bool repaint = needsRepaint(state, next, options);
  Paint p{options, next.cols};
  p.out.reserve(repaint ? next.cells.size() * 2 + 256 : 256);
  p.next.resize(static_cast<size_t>(next.cols));
  p.changed.resize(static_cast<size_t>(next.cols));
  if (next.cursorVisible) {
    p.cursorRow = clampTo(next.cursorRow, next.rows);
    p.cursorCol = clampTo(next.cursorCol, next.cols);
  }
  const bool shown = startFrame(p, state, next, repaint);
  const Look cleared = repaint ? clearScreen(p, next) : Look{};
  if (repaint) clearOutside(p, next);
  const Frame* last = repaint ? nullptr : &state.last;
  p.lastRow = repaint ? next.rows - 1 : lastChangedRow(state.last, next);
  for (int row = 0; row <= p.lastRow; ++row) {
    if (loadRow(p, next, last, cleared, row)) paintRow(p, row);
  }
  placeCursor(p, state, next, shown);
  if (options.syncOutput && (repaint || p.moves > kFewRuns)) {
    p.out.insert(0, "\x1b[?2026h");
    p.out += "\x1b[?2026l";
  }
  remember(state, p, next);
  return std::move(p.out);
}

void rendererInvalidate(RendererState& state) {
  state.valid = false;
  state.termRow = state.termCol = -1;
  state.pen = kPenUnknown;
  state.termCursorStyle = -1;
}

}  // namespace sslog
