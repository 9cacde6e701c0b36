/*
 * Turns fixture text into screen cells and back, and builds the test report when two screens
 * differ. Parsing goes line by line: parseLine hands each line to the text or the attribute
 * parser, both fill one FixtureParse, and missingRows then checks that nothing was left out. The
 * parse helpers return an empty string for success and the reason for failure otherwise; the first
 * reason ends the parse and comes back in FixtureLoad::error. Printing groups equal attributes
 * into regions and equal rows into ranges, in a form the parser reads again, and screenMatches
 * uses it to show the actual screen.
 */
#include "screens/screen_fixture.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/cp437.h"

namespace sslog::test {
namespace {

constexpr size_t kScreenBytes = kFixtureRows * kFixtureCols * 2;

// Gives the offset of the character byte; the attribute is at the next one. Row 25, column 80
// gives (24 * 80 + 79) * 2 = 3998, so its attribute at 3999 is the last of the 4000 bytes. Nothing
// is checked here, so callers must keep both numbers in range.
size_t cellOffset(int row, int col) {  // 1-based
  return static_cast<size_t>(((row - 1) * kFixtureCols + (col - 1)) * 2);
}

std::string hex2(unsigned value) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02x", value & 0xFFu);
  return buf;
}

std::string utf8(char32_t cp) {
  char buf[4];
  return std::string(buf, static_cast<size_t>(appendUtf8(cp, buf)));
}

// One code point from s at i; false on a malformed sequence.
bool nextCodePoint(const std::string& s, size_t& i, char32_t& cp) {
  // The caller must make sure that i is inside the string. The count of leading one bits tells how
  // many bytes follow, and a stray continuation byte (80h to BFh) matches no form and gives -1.
  const auto lead = static_cast<unsigned char>(s[i]);
  const int extra = lead < 0x80           ? 0
                    : (lead >> 5) == 0x06 ? 1
                    : (lead >> 4) == 0x0E ? 2
                    : (lead >> 3) == 0x1E ? 3
                                          : -1;
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) return false;
  // The shifted mask keeps the payload bits of the lead byte: five, four or three of them for one,
  // two or three further bytes. For E2 86 91 the value goes 2, 86h, 2191h, six bits at a time.
  cp = extra == 0 ? lead : lead & (0x3Fu >> extra);
  for (int k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((next & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (next & 0x3Fu);
  }
  // The index moves only on success, so after a failure it still points at the lead byte.
  i += static_cast<size_t>(extra) + 1;
  return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal number of one to three digits at i.
bool readNumber(const std::string& s, size_t& i, int& out) {
  size_t digits = 0;
  out = 0;
  // Stopping at three digits keeps the sum small whatever the input. With "1234" it stops at 123,
  // and the digit still waiting makes the result false.
  while (i < s.size() && isDigit(s[i]) && digits < 3) {
    out = out * 10 + (s[i++] - '0');
    ++digits;
  }
  return digits > 0 && (i >= s.size() || !isDigit(s[i]));
}

// "n" or "n-m" at i.
bool readRange(const std::string& s, size_t& i, int& from, int& to) {
  // The order of the two numbers is not checked here: "9-3" reads as 9 and 3, and the callers
  // refuse it with their own messages.
  if (!readNumber(s, i, from)) return false;
  to = from;
  if (i < s.size() && s[i] == '-') {
    ++i;
    return readNumber(s, i, to);
  }
  return true;
}

int hexDigit(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct FixtureParse {
  // The zeros never reach a caller: a successful parse has written the characters of all 25 rows
  // and the attributes of all 80 columns in each.
  ScreenCells cells = ScreenCells(kScreenBytes, 0);
  int nextTextRow = 1;
  std::array<bool, kFixtureRows + 1> attrGiven{};  // by row, 1-based
};

std::string parseTextRow(FixtureParse& p, const std::string& line) {
  size_t i = 0;
  int row = 0;
  readNumber(line, i, row);
  // This has to come before the test for the row that is due. After row 25 the next due row is 26,
  // so "26|" would pass that test and be written past the end of the cells.
  if (row < 1 || row > kFixtureRows) return "row " + std::to_string(row) + " is off the screen";
  if (row != p.nextTextRow) {
    return "row " + std::to_string(row) + " where row " + std::to_string(p.nextTextRow) +
           " was due";
  }
  ++i;  // the bar
  int col = 1;
  while (i < line.size()) {
    char32_t cp = 0;
    if (!nextCodePoint(line, i, cp)) return "not UTF-8 at column " + std::to_string(col);
    // Bytes below 20h are written in a fixture as the glyphs they show, such as the up arrow for
    // 18h, so a raw tab or carriage return is refused.
    if (cp < 0x20 || cp == 0x7F) return "a control character at column " + std::to_string(col);
    const int byte = cp437FromUnicode(cp);
    if (byte < 0)
      return utf8(cp) + " at column " + std::to_string(col) + " is not in code page 437";
    if (col > kFixtureCols) return "the row runs past column " + std::to_string(kFixtureCols);
    p.cells[cellOffset(row, col++)] = static_cast<uint8_t>(byte);
  }
  // A short row is filled with 20h, so a fixture may leave off trailing blanks and "07|" is a
  // whole blank row.
  for (; col <= kFixtureCols; ++col) p.cells[cellOffset(row, col)] = ' ';
  ++p.nextTextRow;
  return {};
}

struct Region {
  int from, to;
  uint8_t attr;
};

// The regions after the rows' colon: from column 1 to 80, in order, no gap, no overlap.
std::string parseRegions(const std::string& line, size_t i, std::vector<Region>& regions) {
  // The column the next region must start at. It is 41 after "1-40:07", so a region starting at 42
  // is a gap and one at 40 an overlap; both fail the same comparison.
  int nextCol = 1;
  while (true) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    Region r{};
    // The length test comes before the colon and the two hex digits are looked at, which keeps
    // those reads inside the line. The last condition refuses anything but a space or the line's
    // end after them, so "1-80:071" is an error.
    if (!readRange(line, i, r.from, r.to) || i + 3 > line.size() || line[i] != ':' ||
        hexDigit(line[i + 1]) < 0 || hexDigit(line[i + 2]) < 0 ||
        (i + 3 < line.size() && line[i + 3] != ' ')) {
      return "a region is not columns:attribute (\"3-16:4f\")";
    }
    r.attr = static_cast<uint8_t>(hexDigit(line[i + 1]) * 16 + hexDigit(line[i + 2]));
    i += 3;
    if (r.from != nextCol) {
      return "columns from " + std::to_string(r.from) + " do not follow on column " +
             std::to_string(nextCol - 1);
    }
    if (r.to < r.from || r.to > kFixtureCols) {
      return "columns " + std::to_string(r.from) + "-" + std::to_string(r.to) + " are no range";
    }
    nextCol = r.to + 1;
    regions.push_back(r);
  }
  // Also catches a line with no regions at all: "5:" leaves nextCol at 1 and is reported as
  // stopping at column 0.
  if (nextCol != kFixtureCols + 1) {
    return "the regions stop at column " + std::to_string(nextCol - 1) + ", not " +
           std::to_string(kFixtureCols);
  }
  return {};
}

std::string parseAttrLine(FixtureParse& p, const std::string& line) {
  size_t i = 0;
  int top = 0, bottom = 0;
  if (!readRange(line, i, top, bottom) || i >= line.size() || line[i] != ':') {
    return "an attribute line starts with its rows and a colon (\"24-25:\")";
  }
  if (top < 1 || bottom < top || bottom > kFixtureRows) {
    return "rows " + std::to_string(top) + "-" + std::to_string(bottom) + " are not on the screen";
  }
  std::vector<Region> regions;
  // All regions are read and checked before any cell is written, so the loops below can rely on
  // columns 1 to 80 each being covered once.
  if (std::string why = parseRegions(line, i + 1, regions); !why.empty()) return why;
  for (int row = top; row <= bottom; ++row) {
    // Rows are marked one at a time, so a later range that overlaps an earlier one is caught at
    // the first row they share.
    if (p.attrGiven[static_cast<size_t>(row)]) {
      return "row " + std::to_string(row) + " has its attributes twice";
    }
    p.attrGiven[static_cast<size_t>(row)] = true;
    for (const Region& r : regions) {
      for (int col = r.from; col <= r.to; ++col) p.cells[cellOffset(row, col) + 1] = r.attr;
    }
  }
  return {};
}

std::string parseLine(FixtureParse& p, const std::string& line) {
  // What follows the leading digits decides the kind of line: a bar means text, anything else is
  // tried as attributes. In "24-25:" the digits end at the dash. Later bars in a text row are
  // plain glyphs.
  size_t i = 0;
  while (i < line.size() && isDigit(line[i])) ++i;
  if (i > 0 && i < line.size() && line[i] == '|') return parseTextRow(p, line);
  if (i > 0) return parseAttrLine(p, line);
  return "neither a row of text (\"07|...\") nor a line of attributes (\"7: 1-80:1e\")";
}

// What is still missing once every line was read.
std::string missingRows(const FixtureParse& p) {
  // Text rows are accepted only in order, so this one counter is enough to find the first missing
  // row.
  if (p.nextTextRow <= kFixtureRows) {
    return "row " + std::to_string(p.nextTextRow) + " of the text is missing";
  }
  for (int row = 1; row <= kFixtureRows; ++row) {
    if (!p.attrGiven[static_cast<size_t>(row)]) {
      return "row " + std::to_string(row) + " has no attributes";
    }
  }
  return {};
}

// A lineNo of 0 leaves the number out, for errors that belong to the whole text or to the file.
// The result has ok false and no cells.
FixtureLoad failed(const std::string& name, int lineNo, const std::string& why) {
  FixtureLoad load;
  load.error = name + (lineNo > 0 ? ":" + std::to_string(lineNo) : std::string()) + ": " + why;
  return load;
}

}  // namespace

FixtureLoad parseScreenFixture(const std::string& text, const std::string& name) {
  FixtureParse p;
  std::istringstream in(text);
  std::string line;
  // Skipped blank and comment lines are counted too, so the number in an error is the line's place
  // in the text.
  for (int lineNo = 1; std::getline(in, line); ++lineNo) {
    if (line.empty() || line[0] == '#') continue;
    if (std::string why = parseLine(p, line); !why.empty()) return failed(name, lineNo, why);
  }
  if (std::string why = missingRows(p); !why.empty()) return failed(name, 0, why);
  FixtureLoad load;
  load.ok = true;
  load.cells = std::move(p.cells);
  return load;
}

FixtureLoad loadScreenFixture(const std::string& file) {
  const std::string path = std::string(SSLOG_FIXTURE_DIR) + "/" + file;
  // Binary mode keeps the bytes as they are in the file. A carriage return before a line feed
  // therefore stays in the line and is reported as an error.
  std::ifstream in(path, std::ios::binary);
  if (!in) return failed(path, 0, "cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return parseScreenFixture(text.str(), path);
}

namespace {

constexpr std::array<const char*, 16> kColourNames = {
    "black",     "blue",          "green",     "cyan",       "red",         "magenta",
    "brown",     "light grey",    "dark grey", "light blue", "light green", "light cyan",
    "light red", "light magenta", "yellow",    "white"};

// The low four bits are the foreground, the next three the background and the top bit blinking. So
// 1e is "yellow on blue" and 9e the same with ", blinking".
std::string attrName(uint8_t attr) {
  std::string name =
      hex2(attr) + " " + kColourNames[attr & 15] + " on " + kColourNames[(attr >> 4) & 7];
  return (attr & 0x80) != 0 ? name + ", blinking" : name;
}

std::string rowText(const ScreenCells& cells, int row) {
  std::string text;
  size_t kept = 0;
  for (int col = 1; col <= kFixtureCols; ++col) {
    const char32_t glyph = cp437ToUnicode(cells[cellOffset(row, col)]);
    text += utf8(glyph);
    // Remembers the length after the last visible glyph. The cut must be made in bytes, since one
    // glyph can take several bytes of UTF-8, and blanks between glyphs are kept.
    if (glyph != U' ') kept = text.size();
  }
  text.resize(kept);
  return text;
}

// "1-2:30 3-16:4f ...": the row's runs of one attribute.
std::string rowRegions(const ScreenCells& cells, int row) {
  std::string out;
  for (int from = 1; from <= kFixtureCols;) {
    const uint8_t attr = cells[cellOffset(row, from) + 1];
    int to = from;
    while (to < kFixtureCols && cells[cellOffset(row, to + 1) + 1] == attr) ++to;
    if (!out.empty()) out += ' ';
    out += std::to_string(from);
    if (to > from) out += "-" + std::to_string(to);
    out += ":" + hex2(attr);
    from = to + 1;
  }
  return out;
}

std::string attributeLines(const ScreenCells& cells) {
  std::string out;
  for (int top = 1; top <= kFixtureRows;) {
    const std::string regions = rowRegions(cells, top);
    // Rows are joined when their region text is equal, which means that all 80 attributes are
    // equal. Only neighbouring rows are joined, so a pattern that comes back further down gets its
    // own line.
    int bottom = top;
    while (bottom < kFixtureRows && rowRegions(cells, bottom + 1) == regions) ++bottom;
    out += std::to_string(top);
    if (bottom > top) out += "-" + std::to_string(bottom);
    out += ": " + regions + "\n";
    top = bottom + 1;
  }
  return out;
}

std::string legend(const ScreenCells& cells) {
  std::array<bool, 256> seen{};
  std::string out = "# Legend:\n";
  // Starts at 1 and steps by 2 to visit attribute bytes only; the legend lists them in order of
  // first appearance.
  for (size_t i = 1; i < cells.size(); i += 2) {
    if (seen[cells[i]]) continue;
    seen[cells[i]] = true;
    out += "#   " + attrName(cells[i]) + "\n";
  }
  return out;
}

bool isBlankGlyph(uint8_t ch) { return cp437ToUnicode(ch) == U' '; }

bool cellsMatch(const ScreenCells& e, const ScreenCells& a, size_t i, CellCompare how) {
  if (how == CellCompare::Exact) return e[i] == a[i] && e[i + 1] == a[i + 1];
  // Compares glyphs and not bytes, so 00h and 20h match as blanks.
  if (cp437ToUnicode(e[i]) != cp437ToUnicode(a[i])) return false;
  if ((e[i + 1] & 0x70) != (a[i + 1] & 0x70)) return false;  // the background always shows
  return isBlankGlyph(e[i]) || (e[i + 1] & 0x8F) == (a[i + 1] & 0x8F);
}

// The actual screen for printing: where a terminal shows a blank, its unseen foreground
// and blink are taken from the fixture, so the region lines differ only where the eye does.
ScreenCells asSeen(const ScreenCells& expected, const ScreenCells& actual, CellCompare how) {
  ScreenCells seen = actual;
  if (how == CellCompare::Exact) return seen;
  for (size_t i = 0; i < seen.size(); i += 2) {
    if (!isBlankGlyph(seen[i])) continue;
    // Mask 70h is the background, taken from the actual screen; 8Fh is blink and foreground, taken
    // from the fixture. A blank shown as 4f where 07 was expected prints as 47.
    seen[i + 1] = static_cast<uint8_t>((seen[i + 1] & 0x70) | (expected[i + 1] & 0x8F));
  }
  return seen;
}

std::string cellText(const ScreenCells& cells, size_t i) {
  return "'" + utf8(cp437ToUnicode(cells[i])) + "' " + hex2(cells[i]) + "h attr " +
         hex2(cells[i + 1]);
}

}  // namespace

std::string formatScreenFixture(const ScreenCells& cells) {
  // The sizes must be right before any cell is indexed, so a wrong one gives a note in place of a
  // fixture.
  if (cells.size() != kScreenBytes) return "(not a 25 x 80 screen)\n";
  std::string out;
  for (int row = 1; row <= kFixtureRows; ++row) {
    // The text rows get two digits so that the glyphs line up; the parser takes "7|" as well as
    // "07|".
    out += (row < 10 ? "0" : "") + std::to_string(row) + "|" + rowText(cells, row) + "\n";
  }
  return out + "\n" + attributeLines(cells) + legend(cells);
}

::testing::AssertionResult screenMatches(const ScreenCells& expected, const ScreenCells& actual,
                                         CellCompare how) {
  if (expected.size() != kScreenBytes || actual.size() != kScreenBytes) {
    return ::testing::AssertionFailure()
           << "the screen holds " << actual.size() << " bytes and the fixture " << expected.size()
           << ", not " << kScreenBytes;
  }
  constexpr int kListed = 8;
  int differing = 0;
  std::string listed;
  for (size_t i = 0; i < kScreenBytes; i += 2) {
    if (cellsMatch(expected, actual, i, how)) continue;
    // Counting goes on after the eighth difference, so the report gives the full number with a
    // short list.
    if (++differing > kListed) continue;
    const int cell = static_cast<int>(i / 2);
    listed += "  row " + std::to_string(cell / kFixtureCols + 1) + ", column " +
              std::to_string(cell % kFixtureCols + 1) + ": expected " + cellText(expected, i) +
              ", shown " + cellText(actual, i) + "\n";
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << differing << (differing == 1 ? " cell differs" : " cells differ") << " from the fixture"
         << (differing > kListed ? ", the first " + std::to_string(kListed) : std::string())
         << ":\n"
         << listed << "The screen as shown:\n"
         << formatScreenFixture(asSeen(expected, actual, how));
}

}  // namespace sslog::test
