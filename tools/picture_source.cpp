/*
 * Turns the text of a picture source into one character byte and one attribute byte per cell, or
 * into the first failure with its line. parsePicture cuts the text into numbered lines, and
 * parseLines walks them once with a single index through header, text rows and colours. The order
 * matters: the header gives the size by which the cell arrays are allocated and the later sections
 * are bounded. The parsing steps return an empty optional on success, and the first Failure is
 * passed straight up. Lines and words are views into the caller's string, which must outlive the
 * parse.
 */
#include "tools/picture_source.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>

#include "platform/cp437.h"
#include "toolkit/image_format.h"
#include "toolkit/screen_image_state.h"

namespace sslog {
namespace {

// The text is a view without its line ending; it owns nothing.
struct Line {
  int number;  // 1-based
  std::string_view text;
};

struct Failure {
  int line;
  std::string message;
};

// Blank lines are kept so that the numbers match an editor's. A final newline adds no extra line:
// "a\nb\n" gives two lines, and an empty text gives none.
std::vector<Line> splitLines(const std::string& text) {
  std::vector<Line> lines;
  std::string_view rest(text);
  int number = 1;
  while (!rest.empty()) {
    const size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // Neither trim nor the glyph loop would skip a carriage return, so one left here would make a
    // text row fail as U+000D.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back({number++, line});
    // The last line may lack a newline. Without this exit npos + 1 would wrap to 0, nothing would
    // be removed and the loop would never end.
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view trim(std::string_view s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  while (true) {
    s = trim(s);
    if (s.empty()) return out;
    // The text was just trimmed and is not empty, so the word found here has at least one
    // character.
    const size_t end = s.find_first_of(" \t");
    out.push_back(s.substr(0, end));
    if (end == std::string_view::npos) return out;
    s.remove_prefix(end);
  }
}

// Blank lines and # comments may stand anywhere but inside the text rows.
bool ignorable(std::string_view line) {
  const std::string_view t = trim(line);
  return t.empty() || t.front() == '#';
}

// A whole decimal number, or hexadecimal after 0x.
std::optional<int> number(std::string_view s, int base = 10) {
  // The prefix is recognised only when base is 10; a caller that passes 16 gets bare digits only.
  if (base == 10 && s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    s.remove_prefix(2);
    base = 16;
  }
  int value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
  // from_chars stops at the first foreign character and still reports success, so "12x" is caught
  // by comparing end. Values too large for an int come back as an error code. A leading minus is
  // accepted, which is why parseFormat and parsePair also test the lower bound.
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return value;
}

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The header: picture, place, size, chars and attrs, each once, before the text.
struct Header {
  bool name = false, place = false, size = false, chars = false, attrs = false;
};

// The word count is part of each match, so "raw 5" or a bare "escape" ends in the general message.
// out is written only on success, and the check against FFFFh keeps the cast to 16 bits from
// losing anything.
std::optional<Failure> parseFormat(const Line& l, const std::vector<std::string_view>& w,
                                   StreamFormat& out) {
  if (w.size() == 2 && w[1] == "raw") {
    out = {kStreamRaw, 0};
  } else if (w.size() == 2 && w[1] == "highbit") {
    out = {kStreamHighBit, 0};
  } else if (w.size() == 3 && w[1] == "escape") {
    const auto e = number(w[2]);
    if (!e || *e < 0 || *e > 0xFFFF) return Failure{l.number, "escape must be 0..65535"};
    out = {kStreamEscape, static_cast<uint16_t>(*e)};
  } else {
    return Failure{l.number, "stream format must be raw, highbit or escape N"};
  }
  return std::nullopt;
}

// The picture compiler uses the name as a C++ function name and turns its first letter into lower
// case by arithmetic on 'A', so only ASCII letters and digits pass, with a capital in front.
bool validName(std::string_view s) {
  if (s.empty() || s[0] < 'A' || s[0] > 'Z') return false;
  for (const char c : s) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!ok) return false;
  }
  return true;
}

// Two numbers after the keyword, each in 1..255 (a header byte).
std::optional<Failure> parsePair(const Line& l, const std::vector<std::string_view>& w, int& a,
                                 int& b) {
  // The count is tested before the words are read, so a short line never indexes past the end of
  // w.
  const auto x = w.size() == 3 ? number(w[1]) : std::nullopt;
  const auto y = w.size() == 3 ? number(w[2]) : std::nullopt;
  if (!x || !y || *x < 1 || *x > 255 || *y < 1 || *y > 255) {
    return Failure{l.number, quoted(w[0]) + " takes two numbers in 1..255"};
  }
  a = *x;
  b = *y;
  return std::nullopt;
}

// Needs a line with at least one word, which parseLines ensures by skipping ignorable lines first.
// The value is stored before the check for a repeat, so on "given twice" p already holds the
// second value; the parse ends there. A repeated line that is itself malformed is reported as
// malformed.
std::optional<Failure> parseHeaderLine(const Line& l, PictureSource& p, Header& seen) {
  const auto w = words(l.text);
  bool* flag = nullptr;
  std::optional<Failure> f;
  if (w[0] == "picture") {
    flag = &seen.name;
    if (w.size() != 2 || !validName(w[1])) {
      return Failure{l.number, "picture takes one name, a capital letter first"};
    }
    p.name = std::string(w[1]);
  } else if (w[0] == "place") {
    flag = &seen.place;
    f = parsePair(l, w, p.row, p.column);
  } else if (w[0] == "size") {
    flag = &seen.size;
    f = parsePair(l, w, p.width, p.height);
  } else if (w[0] == "chars" || w[0] == "attrs") {
    const bool chars = w[0] == "chars";
    flag = chars ? &seen.chars : &seen.attrs;
    f = parseFormat(l, w, chars ? p.chars : p.attrs);
    (chars ? p.charsLine : p.attrsLine) = l.number;
  } else {
    return Failure{l.number, "unknown header line " + quoted(w[0])};
  }
  if (f) return f;
  if (*flag) return Failure{l.number, quoted(w[0]) + " given twice"};
  *flag = true;
  return std::nullopt;
}

// Runs at the text line, which is therefore the line its failures name. Completeness comes first
// because width and height count only once size has been seen.
std::optional<Failure> checkHeader(const Line& l, const PictureSource& p, const Header& seen) {
  if (!seen.name || !seen.place || !seen.size || !seen.chars || !seen.attrs) {
    return Failure{l.number, "picture, place, size, chars and attrs must come before text"};
  }
  if (static_cast<size_t>(p.width) * static_cast<size_t>(p.height) > kMaxImageCells) {
    return Failure{l.number, "the picture is larger than the display's work area"};
  }
  return std::nullopt;
}

// The next code point of UTF-8 text, or nullopt for a broken sequence.
std::optional<char32_t> nextCodePoint(std::string_view& s) {
  // The caller must pass a non-empty view. It is advanced past the sequence only on success.
  const auto lead = static_cast<uint8_t>(s[0]);
  const int extra = lead < 0x80           ? 0
                    : (lead >> 5) == 0x6  ? 1
                    : (lead >> 4) == 0xE  ? 2
                    : (lead >> 3) == 0x1E ? 3
                                          : -1;
  // A continuation byte in lead position gives -1; a sequence cut off by the end of the line is
  // refused before its bytes are read.
  if (extra < 0 || s.size() < static_cast<size_t>(extra) + 1) return std::nullopt;
  // The mask keeps the payload bits of the lead byte: 1Fh, 0Fh or 07h for one, two or three
  // further bytes. For the bytes E2 86 91 that leaves 2, then 86h, then 2191h, the up arrow.
  char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) {
    const auto b = static_cast<uint8_t>(s[static_cast<size_t>(i)]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (b & 0x3F);
  }
  s.remove_prefix(static_cast<size_t>(extra) + 1);
  return cp;
}

std::string codePointName(char32_t cp) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

// One text row: "N|" with N the row's number, then its glyphs; the rest of the row is blank.
std::optional<Failure> parseTextRow(const Line& l, int row, PictureSource& p) {
  // The first bar ends the row number, so any later bar is a glyph of the picture.
  const size_t bar = l.text.find('|');
  const auto n = bar == std::string_view::npos ? std::nullopt : number(trim(l.text.substr(0, bar)));
  if (!n || *n != row) {
    return Failure{l.number, "text row " + std::to_string(row) + " must start with " +
                                 std::to_string(row) + "|"};
  }
  std::string_view glyphs = l.text.substr(bar + 1);
  // With a width of 4, row 2 starts at cell 4.
  const size_t first = static_cast<size_t>(row - 1) * static_cast<size_t>(p.width);
  int column = 0;
  while (!glyphs.empty()) {
    const auto cp = nextCodePoint(glyphs);
    if (!cp) return Failure{l.number, "broken UTF-8"};
    // Control characters are refused before the lookup, so a tab in a row is an error and not a
    // blank.
    const int ch = *cp < 0x20 || *cp == 0x7F ? -1 : cp437FromUnicode(*cp);
    if (ch < 0) return Failure{l.number, codePointName(*cp) + " has no code page 437 character"};
    // Counts glyphs, not bytes, and tests before storing, so a glyph too many never reaches the
    // next row's cells. Trailing spaces count as well.
    if (++column > p.width) {
      return Failure{l.number, "row is wider than " + std::to_string(p.width) + " cells"};
    }
    p.characters[first + static_cast<size_t>(column - 1)] = static_cast<uint8_t>(ch);
  }
  return std::nullopt;
}

// "a" or "a-b", both in 1..limit, a <= b.
std::optional<std::pair<int, int>> span(std::string_view s, int limit) {
  s = trim(s);
  const size_t dash = s.find('-');
  // Without a dash the whole text is the first number and b repeats it, so "3" means 3 to 3.
  const auto a = number(trim(s.substr(0, dash)));
  const auto b = dash == std::string_view::npos ? a : number(trim(s.substr(dash + 1)));
  if (!a || !b || *a < 1 || *b > limit || *a > *b) return std::nullopt;
  return std::make_pair(*a, *b);
}

// Which source line gave each cell its colour, so that a cell given two is caught.
struct ColourMap {
  // Indexed like the cells. 0 marks a cell without colour, which works because line numbers start
  // at 1; the attribute itself cannot serve as the mark, since 00 is a valid one.
  std::vector<int> lineOf;
};

std::optional<Failure> paintRegion(const Line& l, std::string_view region, std::pair<int, int> rows,
                                   PictureSource& p, ColourMap& map) {
  const size_t colon = region.find(':');
  const auto cols =
      colon == std::string_view::npos ? std::nullopt : span(region.substr(0, colon), p.width);
  const std::string_view hex =
      colon == std::string_view::npos ? "" : trim(region.substr(colon + 1));
  const auto attr = hex.size() == 2 ? number(hex, 16) : std::nullopt;
  if (!cols || !attr) {
    return Failure{l.number, "region " + quoted(trim(region)) + " must read columns: attribute"};
  }
  for (int r = rows.first; r <= rows.second; ++r) {
    for (int c = cols->first; c <= cols->second; ++c) {
      // Row 2, column 3 at width 4 is cell 6. Both spans were checked against the picture's size,
      // so the index stays inside the arrays.
      const size_t at = static_cast<size_t>((r - 1) * p.width + (c - 1));
      // Also catches two regions of the same line that overlap; the message then names that line
      // itself.
      if (map.lineOf[at] != 0) {
        return Failure{l.number, "row " + std::to_string(r) + " column " + std::to_string(c) +
                                     " already has its colour from line " +
                                     std::to_string(map.lineOf[at])};
      }
      map.lineOf[at] = l.number;
      p.attributes[at] = static_cast<uint8_t>(*attr);
    }
  }
  return std::nullopt;
}

// "rows | columns: attribute, columns: attribute, ..."
std::optional<Failure> parseColourLine(const Line& l, PictureSource& p, ColourMap& map) {
  const size_t bar = l.text.find('|');
  const auto rows =
      bar == std::string_view::npos ? std::nullopt : span(l.text.substr(0, bar), p.height);
  if (!rows) return Failure{l.number, "a colour line must read rows | regions"};
  std::string_view rest = l.text.substr(bar + 1);
  while (true) {
    // Without a comma substr takes all that is left as the last region. A trailing comma leaves an
    // empty region, which paintRegion refuses.
    const size_t comma = rest.find(',');
    if (auto f = paintRegion(l, rest.substr(0, comma), *rows, p, map)) return f;
    if (comma == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(comma + 1);
  }
}

// Reports the first gap in row order. At width 4, cell 11 is row 3, column 4. No colour line is to
// blame for a gap, so the caller passes the line of the colours heading.
std::optional<Failure> checkEveryCellColoured(int line, const PictureSource& p,
                                              const ColourMap& map) {
  for (size_t at = 0; at < map.lineOf.size(); ++at) {
    if (map.lineOf[at] != 0) continue;
    const int r = static_cast<int>(at) / p.width + 1;
    const int c = static_cast<int>(at) % p.width + 1;
    return Failure{line,
                   "row " + std::to_string(r) + " column " + std::to_string(c) + " has no colour"};
  }
  return std::nullopt;
}

// The three sections in order: header lines up to "text", the text rows, then "colours"
// and its lines to the end.
std::optional<Failure> parseLines(const std::vector<Line>& lines, PictureSource& p) {
  size_t i = 0;
  Header seen;
  for (; i < lines.size() && trim(lines[i].text) != "text"; ++i) {
    if (ignorable(lines[i].text)) continue;
    if (auto f = parseHeaderLine(lines[i], p, seen)) return f;
  }
  const int lastLine = lines.empty() ? 1 : lines.back().number;
  if (i == lines.size()) return Failure{lastLine, "no text section"};
  if (auto f = checkHeader(lines[i], p, seen)) return f;
  // Allocated only after checkHeader has limited the size. The blanks filled in here are what
  // completes a short row.
  p.characters.assign(static_cast<size_t>(p.width * p.height), ' ');
  p.attributes.assign(p.characters.size(), 0);
  for (int row = 1; row <= p.height; ++row) {
    // The rows must follow the text line directly, one line each; blank lines and comments are not
    // skipped here, because ignorable is not asked.
    if (++i == lines.size()) {
      return Failure{lastLine, "the text ends before row " + std::to_string(row)};
    }
    if (auto f = parseTextRow(lines[i], row, p)) return f;
  }
  for (++i; i < lines.size() && ignorable(lines[i].text); ++i) {
  }
  // The end is tested first, so lines[i] is read only when it exists.
  if (i == lines.size() || trim(lines[i].text) != "colours") {
    return Failure{i == lines.size() ? lastLine : lines[i].number, "colours must follow the text"};
  }
  ColourMap map{std::vector<int>(p.characters.size(), 0)};
  const int coloursLine = lines[i].number;
  for (++i; i < lines.size(); ++i) {
    if (ignorable(lines[i].text)) continue;
    if (auto f = parseColourLine(lines[i], p, map)) return f;
  }
  return checkEveryCellColoured(coloursLine, p, map);
}

}  // namespace

ParseResult parsePicture(const std::string& text) {
  ParseResult r;
  // The list of lines is a temporary that is gone once f is set; Failure owns its message, so it
  // stays valid. After a failure r.picture keeps whatever was read up to that point and must not
  // be used.
  if (auto f = parseLines(splitLines(text), r.picture)) {
    r.line = f->line;
    r.message = f->message;
  }
  return r;
}

}  // namespace sslog
