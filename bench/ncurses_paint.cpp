// The logging screen of render_bench painted by ncurses, to count the bytes ncurses writes
// for the same frames our renderer draws:
//
//   render_bench --dump-screen=screen.txt
//   TERM=xterm-256color ncurses_paint screen.txt [ncurses-output.bin]
//
// ncurses writes into a file (newterm), never to the terminal; the figures go to stdout.
// The glyphs need the wide-character library (ncursesw), which bench/CMakeLists.txt asks for.
#ifndef _XOPEN_SOURCE_EXTENDED
#define _XOPEN_SOURCE_EXTENDED 1
#endif
#include <curses.h>
#include <langinfo.h>
#include <sys/stat.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Cell {
  unsigned glyph = ' ';
  unsigned attr = 0x07;
};

struct Screen {
  int rows = 0, cols = 0, cursorRow = 0, cursorCol = 0;
  std::vector<Cell> cells;
  Cell& at(int row, int col) { return cells[static_cast<size_t>(row * cols + col)]; }
};

// "rows cols cursorRow cursorCol", then rows * cols of "codepoint:attribute" in hex.
bool readScreen(const char* path, Screen& s) {
  FILE* in = std::fopen(path, "r");
  if (in == nullptr) return false;
  bool ok = std::fscanf(in, "%d %d %d %d", &s.rows, &s.cols, &s.cursorRow, &s.cursorCol) == 4 &&
            s.rows > 0 && s.cols > 0;
  if (ok) s.cells.resize(static_cast<size_t>(s.rows * s.cols));
  for (size_t i = 0; ok && i < s.cells.size(); ++i) {
    ok = std::fscanf(in, "%x:%x", &s.cells[i].glyph, &s.cells[i].attr) == 2;
  }
  std::fclose(in);
  return ok;
}

// PC colours are numbered blue-green-red, curses (ANSI) colours red-green-blue.
constexpr std::array<short, 8> kAnsiOf = {0, 4, 2, 6, 1, 5, 3, 7};

// One colour pair per foreground and background in use, made on first sight.
short pairFor(unsigned attr, std::array<short, 128>& pairs, short& used) {
  const unsigned key = attr & 0x7F;
  if (pairs[key] == 0) {
    const unsigned fg = attr & 0x0F, bg = (attr >> 4) & 7;
    const short fgColour = static_cast<short>(kAnsiOf[fg & 7] + (fg >= 8 ? 8 : 0));
    init_pair(++used, fgColour, kAnsiOf[bg]);
    pairs[key] = used;
  }
  return pairs[key];
}

void putCell(int row, int col, const Cell& cell, std::array<short, 128>& pairs, short& used) {
  const wchar_t text[2] = {static_cast<wchar_t>(cell.glyph), L'\0'};
  cchar_t c;
  const attr_t attrs = (cell.attr & 0x80) != 0 ? A_BLINK : A_NORMAL;
  setcchar(&c, text, attrs, pairFor(cell.attr, pairs, used), nullptr);
  wmove(stdscr, row, col);
  wadd_wch(stdscr, &c);  // the lower right cell reports ERR but is drawn
}

long written(FILE* out) {
  std::fflush(out);
  struct stat st {};
  return fstat(fileno(out), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// Paints, repaints, types a call into the field under the cursor and rubs it out again,
// and writes how many bytes each step cost.
void measure(Screen& s, FILE* out) {
  std::array<short, 128> pairs{};
  short used = 0;
  const long start = written(out);
  refresh();  // ncurses' own set-up and first clear
  const long setUp = written(out);
  for (int row = 0; row < s.rows; ++row) {
    for (int col = 0; col < s.cols; ++col) putCell(row, col, s.at(row, col), pairs, used);
  }
  move(s.cursorRow, s.cursorCol);
  refresh();
  const long painted = written(out);
  clearok(curscr, TRUE);  // a full repaint, as after Ctrl-L
  refresh();
  const long repainted = written(out);
  const std::string call = "PA3XYZ";
  const unsigned fieldAttr = s.at(s.cursorRow, s.cursorCol).attr;
  long typing = 0, rubbing = 0;
  for (size_t i = 0; i < call.size(); ++i) {
    const int col = s.cursorCol + static_cast<int>(i);
    const long before = written(out);
    putCell(s.cursorRow, col, Cell{static_cast<unsigned>(call[i]), fieldAttr}, pairs, used);
    move(s.cursorRow, col + 1);
    refresh();
    typing += written(out) - before;
  }
  for (size_t i = call.size(); i-- > 0;) {
    const int col = s.cursorCol + static_cast<int>(i);
    const long before = written(out);
    putCell(s.cursorRow, col, Cell{' ', fieldAttr}, pairs, used);
    move(s.cursorRow, col);
    refresh();
    rubbing += written(out) - before;
  }
  const long beforeMove = written(out);
  move(s.cursorRow, s.cursorCol + 1);
  refresh();
  const long cursorMove = written(out) - beforeMove;
  const auto keys = static_cast<double>(call.size());
  std::printf("set-up and first clear: %ld bytes\n", setUp - start);
  std::printf("first paint of the screen: %ld bytes\n", painted - setUp);
  std::printf("full repaint (clear + redraw): %ld bytes\n", repainted - painted);
  std::printf("one character typed: %.1f bytes\n", static_cast<double>(typing) / keys);
  std::printf("one character rubbed out: %.1f bytes\n", static_cast<double>(rubbing) / keys);
  std::printf("cursor moved one cell: %ld bytes\n", cursorMove);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: ncurses_paint SCREEN-FILE [OUTPUT-FILE]\n");
    return 2;
  }
  Screen screen;
  if (!readScreen(argv[1], screen)) {
    std::fprintf(stderr, "ncurses_paint: cannot read %s\n", argv[1]);
    return 1;
  }
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_ALL, "C.UTF-8");
  const char* term = std::getenv("TERM");
  if (term == nullptr || std::strcmp(term, "dumb") == 0) term = "xterm-256color";
  // Written to a file, ncurses cannot ask the size: it would take the terminfo's 24 lines.
  setenv("LINES", std::to_string(screen.rows).c_str(), 1);
  setenv("COLUMNS", std::to_string(screen.cols).c_str(), 1);
  FILE* out = argc > 2 ? std::fopen(argv[2], "w+") : std::tmpfile();
  FILE* in = std::fopen("/dev/null", "r");
  if (out == nullptr || in == nullptr) return 1;
  SCREEN* scr = newterm(term, out, in);
  if (scr == nullptr) {
    std::fprintf(stderr, "ncurses_paint: no terminal description for %s\n", term);
    return 1;
  }
  set_term(scr);
  start_color();
  if (LINES != screen.rows || COLS != screen.cols) {
    std::fprintf(stderr, "ncurses_paint: ncurses took %dx%d for the screen\n", COLS, LINES);
    return 1;
  }
  std::printf("TERM=%s, %dx%d, %d colours\n", term, COLS, LINES, COLORS);
  measure(screen, out);
  endwin();
  delscreen(scr);
  std::fclose(in);
  std::fclose(out);
  return 0;
}
