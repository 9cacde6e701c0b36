#include "export/cabrillo.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/multipliers.h"
#include "export/line_writer.h"

namespace sslog {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The Sweepstakes QSO line's widths (columns 1-based):
//   QSO: freq  mo date       time call       nr   p ck sec call       nr   p ck sec
//   QSO: ***** ** yyyy-mm-dd nnnn ********** nnnn a nn aaa ********** nnnn a nn aaa
// freq 6-10, mo 12-13, date 15-24, time 26-29, sent call 31-40, nr 42-45, p 47, ck 49-50,
// sec 52-54; received call 56-65, nr 67-70, p 72, ck 74-75, sec 77-79. A number wider
// than its column (serials from 10000 on) is never cut: it moves the rest along, and
// the fields stay apart by blanks.
constexpr size_t kCallWidth = 10;
constexpr size_t kNumberWidth = 4;
constexpr size_t kSectionWidth = 3;
// Room for a line whatever its fields hold: the record's fields are at most 10 wide.
constexpr size_t kLineRoom = 160;

void tag(ExportOut& out, std::string_view name, std::string_view value) {
  out.text(name);
  out.text(": ");
  out.text(value);
  out.text(kLineEnd);
}

void optionalTag(ExportOut& out, std::string_view name, std::string_view value) {
  if (!value.empty()) tag(out, name, value);
}

void writeHeader(const ExportLog& log, const StationSettings& s, ExportOut& out) {
  tag(out, "START-OF-LOG", "3.0");
  tag(out, "CONTEST", s.mode == "CW" ? "ARRL-SS-CW" : "ARRL-SS-SSB");
  tag(out, "CALLSIGN", s.call);
  tag(out, "LOCATION", s.section);
  optionalTag(out, "CATEGORY-OPERATOR", s.categoryOperator);
  optionalTag(out, "CATEGORY-ASSISTED", s.categoryAssisted);
  optionalTag(out, "CATEGORY-POWER", s.categoryPower);
  optionalTag(out, "CATEGORY-TRANSMITTER", s.categoryTransmitter);
  tag(out, "CLAIMED-SCORE", std::to_string(contestScore(log.lg.contest)));
  optionalTag(out, "OPERATORS", s.operators);
  optionalTag(out, "NAME", s.name);
  for (const std::string& line : s.address) tag(out, "ADDRESS", line);
  optionalTag(out, "EMAIL", s.email);
  optionalTag(out, "CLUB", s.club);
  tag(out, "CREATED-BY", "sslog " SSLOG_VERSION);
  optionalTag(out, "SOAPBOX", s.soapbox);
}

// A line is made from two pieces that every line repeats, made once: the start up to the
// sent number ("QSO: freq mo date time mycall "), in which each contact's frequency, date
// and time are put at their places; and the rest from the blank after the number on, the
// sent exchange fixed in it and the received fields blank, to be filled in. Each piece is
// copied whole with a width known when compiling, so that a line costs a few moves: a
// full log has a million of them.
constexpr size_t kPieceRoom = 64;
constexpr size_t kFreqAt = 5;
constexpr size_t kModeAt = 11;
constexpr size_t kDateAt = 14;
constexpr size_t kTimeAt = 25;

struct LinePieces {
  char head[kPieceRoom];
  size_t headSize = 0;
  char tail[kPieceRoom];
  size_t callAt = 0;  // the received fields, from the tail's start
  size_t numberEnd = 0;
  size_t precAt = 0;
  size_t checkAt = 0;
  size_t sectionAt = 0;
  bool fits = false;     // the station's own texts leave the pieces room
  std::string exchange;  // the sent exchange with the blanks around it, for the long way
};

void appendPadded(std::string& out, std::string_view s, size_t width) {
  out += s;
  if (s.size() < width) out.append(width - s.size(), ' ');
}

LinePieces linePieces(const StationSettings& s) {
  LinePieces p;
  std::string head = "QSO: ..... " + s.mode + " yyyy-mm-dd hhmm ";
  appendPadded(head, s.call, kCallWidth);
  head += ' ';
  p.exchange = " " + s.precedence + " " + s.check + " ";
  appendPadded(p.exchange, s.section, kSectionWidth);
  p.exchange += ' ';
  std::string tail = p.exchange;
  p.callAt = tail.size();
  p.numberEnd = p.callAt + kCallWidth + 1 + kNumberWidth;
  p.precAt = p.numberEnd + 1;
  p.checkAt = p.precAt + 2;
  p.sectionAt = p.checkAt + 3;
  tail.append(p.sectionAt + kSectionWidth - tail.size(), ' ');
  p.fits = head.size() <= kPieceRoom && tail.size() + kLineEnd.size() <= kPieceRoom;
  if (!p.fits) return p;
  std::memset(p.head, ' ', kPieceRoom);
  std::memset(p.tail, ' ', kPieceRoom);
  std::memcpy(p.head, head.data(), head.size());
  p.headSize = head.size();
  std::memcpy(p.tail, tail.data(), tail.size());
  return p;
}

// The own serial numbers right-justified in their four columns, or wider for a wider
// one. They go up by one a line, so the text of the last one is carried on by one, a
// further digit only when a 9 carries, rather than divided out again on every line. The
// text is kept in one word and written as one: byte stores read back as a word would
// wait on each other.
class SerialText {
 public:
  static constexpr int32_t kLimit = 100'000'000;  // eight digits, a word's worth

  // n's text (n below kLimit) at `at`, and eight bytes of room after it; returns the end
  // of its column.
  char* put(int32_t n, char* at) {
    if (n == number_ + 1) {
      carry();
    } else {
      restart(n);
    }
    number_ = n;
    const size_t width = std::max(digits_, kNumberWidth);
    const uint64_t column = text_ >> (8 * (kBytes - width));  // the last `width` bytes
    std::memcpy(at, &column, kBytes);
    return at + width;
  }

 private:
  static constexpr size_t kBytes = sizeof(uint64_t);
  static constexpr uint64_t kBlanks = 0x2020202020202020u;

  // Byte i of the text, counted from its first, is bits 8i..8i+7: the word's bytes in
  // memory order on a little-endian machine, which this program is built for.
  static constexpr int shiftOf(size_t i) { return static_cast<int>(8 * i); }

  void carry() {
    for (size_t i = kBytes; i-- > 0;) {
      const uint64_t digit = (text_ >> shiftOf(i)) & 0xFF;
      if (digit == '9') {
        text_ -= uint64_t{'9' - '0'} << shiftOf(i);  // 0, and one more in the next
        continue;
      }
      // A blank before the digits becomes a 1; a digit below 9 one more.
      const uint64_t step = digit == ' ' ? uint64_t{'1' - ' '} : 1;
      if (digit == ' ') ++digits_;
      text_ += step << shiftOf(i);
      return;
    }
  }
  void restart(int32_t n) {
    text_ = kBlanks;
    digits_ = 0;
    auto rest = static_cast<uint32_t>(n);
    do {
      const int shift = shiftOf(kBytes - ++digits_);
      text_ = (text_ & ~(uint64_t{0xFF} << shift)) | uint64_t{'0' + rest % 10} << shift;
      rest /= 10;
    } while (rest > 0);
  }

  uint64_t text_ = kBlanks;
  size_t digits_ = 0;
  int64_t number_ = -2;  // none yet: no number follows it
};
static_assert(std::endian::native == std::endian::little, "the serial's word is little-endian");

// A record's texts fill the QSO line's columns as the record holds them, blank-padded,
// when none starts with a blank and his number leaves its fifth byte blank: the call is
// left-justified in its ten already, his number needs only moving right, and the section
// ends where its blanks start. Anything else (a field typed with blanks before it, a
// blank field, a five-digit number) goes field by field.
bool fitsColumns(const ContactRecord& r) {
  return r.call[0] != ' ' && r.hisNumber[0] != ' ' && r.hisNumber[kNumberWidth] == ' ' &&
         r.section[0] != ' ';
}

// How many of the first `N` bytes, from the first, come before the blanks that end them;
// the first is not a blank. The highest byte that is not a blank gives it, with no loop.
template <size_t N>
size_t textLength(const char* field) {
  static_assert(N <= 4);
  uint32_t word = 0x20202020u;
  std::memcpy(&word, field, N);
  const uint32_t notBlank = word ^ 0x20202020u;  // little-endian: the first byte lowest
  return 4 - static_cast<size_t>(std::countl_zero(notBlank)) / 8;
}

// His number, up to four bytes of a field that starts with one, right-justified in four:
// the bytes moved up by the blanks after them, blanks put in below, in one move.
void putNumberRight(char* out, const char (&field)[5]) {
  uint32_t word = 0;
  std::memcpy(&word, field, kNumberWidth);
  const size_t blanks = kNumberWidth - textLength<kNumberWidth>(field);
  const uint32_t below = blanks == 0 ? 0 : 0xFFFFFFFFu >> (32 - 8 * blanks);
  word = (word << (8 * blanks)) | (0x20202020u & below);
  std::memcpy(out, &word, kNumberWidth);
}

// The line of a contact that reads as the one before it did and fits the columns, made
// straight from its record: the two pieces copied, its fields moved into them, no field
// read out on its own. A full log is a million of these lines.
char* writeQuickLine(int32_t n, const ContactRecord& r, const FieldCache& cache,
                     const LinePieces& p, SerialText& serial, char* start) {
  std::memcpy(start, p.head, kPieceRoom);
  std::memcpy(start + kFreqAt, cache.band->kHz.data(), 5);
  std::memcpy(start + kDateAt, cache.date, sizeof cache.date);
  std::memcpy(start + kTimeAt, r.onTime, sizeof r.onTime);
  char* tail = serial.put(n, start + p.headSize);
  std::memcpy(tail, p.tail, kPieceRoom);
  std::memcpy(tail + p.callAt, r.call, kCallWidth);
  putNumberRight(tail + p.numberEnd - kNumberWidth, r.hisNumber);
  tail[p.precAt] = r.prec[0];  // a blank when there is none
  std::memcpy(tail + p.checkAt, r.check, sizeof r.check);
  std::memcpy(tail + p.sectionAt, r.section, kSectionWidth);
  // No blanks at the end of a line: a two-letter section ends it.
  char* end = tail + p.sectionAt + textLength<kSectionWidth>(r.section);
  std::memcpy(end, kLineEnd.data(), kLineEnd.size());
  return end + kLineEnd.size();
}

// Any line, field by field: the way for what does not fit the pieces.
char* writeLineFieldByField(const ContactFields& f, const LinePieces& p, const StationSettings& s,
                            char* start) {
  LineWriter w(start);
  w.text("QSO: ");
  w.text(f.band->kHz);
  w.text(" ");
  w.text(s.mode);
  w.text(" ");
  w.text({f.date, sizeof f.date});
  w.text(" ");
  w.text({f.time, sizeof f.time});
  w.text(" ");
  w.left(s.call, kCallWidth);
  w.text(" ");
  w.numberRight(f.number, kNumberWidth);
  w.text(p.exchange);
  w.left(f.call, kCallWidth);
  w.text(" ");
  w.right(f.hisNumber, kNumberWidth);
  w.text(" ");
  w.left(f.precedence, 1);
  w.text(" ");
  w.text({f.check, sizeof f.check});
  w.text(" ");
  w.text(f.section);
  return w.at;
}

// Room for any line: its fields, the station's texts and a whole piece copied past them.
size_t lineRoom(const LinePieces& p, const StationSettings& s) {
  return kLineRoom + p.exchange.size() + s.call.size() + 2 * kPieceRoom;
}

// Any other line, through the fields read and checked one by one; false, with the error,
// when the contact cannot be read.
bool writeFieldLine(int32_t n, const ContactRecord& r, FieldCache& cache, const LinePieces& p,
                    const StationSettings& s, ExportOut& out, std::string& error) {
  ContactFields f;
  if (!readContactFields(n, r, cache, f, error)) return false;
  const size_t room = lineRoom(p, s);
  char* start = out.room(room);
  LineWriter w(writeLineFieldByField(f, p, s, start));
  w.text(kLineEnd);
  out.unused(room - static_cast<size_t>(w.at - start));
  return true;
}

}  // namespace

std::string writeCabrillo(ExportLog& log, const StationSettings& s, ExportOut& out) {
  writeHeader(log, s, out);
  const LinePieces pieces = linePieces(s);
  const size_t room = lineRoom(pieces, s);
  FieldCache cache;
  SerialText serial;
  std::string error = forEachRecord(log, [&](int32_t n, const ContactRecord& r, std::string& e) {
    if (pieces.fits && n < SerialText::kLimit && readsAsLast(r, cache) && fitsColumns(r)) {
      char* start = out.room(room);
      out.unused(room - static_cast<size_t>(writeQuickLine(n, r, cache, pieces, serial, start) - start));
    } else {
      writeFieldLine(n, r, cache, pieces, s, out, e);
    }
  });
  if (!error.empty()) return error;
  out.text("END-OF-LOG:");
  out.text(kLineEnd);
  out.flush();
  return {};
}

}  // namespace sslog
