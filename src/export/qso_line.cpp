#include "export/qso_line.h"

#include <bit>
#include <cstring>
#include <string_view>
#include <utility>

#include "core/record_columns.h"
#include "export/line_writer.h"

namespace sslog {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// The record's fields in the template's columns (0-based), from the record's columns.
constexpr Place cabrillo(Field f) { return placeOf(Layout::Cabrillo, f); }
constexpr Place kFreq = cabrillo(Field::Band);
constexpr Place kDate = cabrillo(Field::Date);
constexpr Place kTime = cabrillo(Field::OnTime);
constexpr Place kSentNumber = cabrillo(Field::MyNumber);
constexpr Place kCall = cabrillo(Field::Call);
constexpr Place kHisNumber = cabrillo(Field::HisNumber);
constexpr Place kPrec = cabrillo(Field::Prec);
constexpr Place kCheck = cabrillo(Field::Check);
constexpr Place kSection = cabrillo(Field::Section);
static_assert(kSentNumber.width == SerialText::kColumns &&
              kHisNumber.width == SerialText::kColumns);
static_assert(kSentNumber.justify == Justify::Right && kHisNumber.justify == Justify::Right);

// The station's own texts between them: "QSO:", the mode, the sent call, and the sent
// exchange " p ck sec " from the blank after the sent number to the received call.
constexpr Place kTag{0, 4};
constexpr Place kMode{11, 2};
constexpr Place kSentCall{30, kCall.width};
constexpr Place kExchange{static_cast<int16_t>(kSentNumber.end()),
                          static_cast<uint8_t>(kCall.column - kSentNumber.end())};
static_assert(kTag.end() < kFreq.column && kFreq.end() < kMode.column &&
                  kMode.end() < kDate.column && kTime.end() < kSentCall.column &&
                  kSentCall.end() < kSentNumber.column,
              "the head's texts in the template's order, a blank between");
static_assert(kExchange.width == 10, "the sent exchange fills the room before the call");

// Room for a line whatever its fields hold, beside the station's texts: the record's
// fields are at most 10 wide.
constexpr size_t kLineRoom = 160;

// The tail's columns, from the blank after the sent number.
constexpr size_t tailAt(const Place& p) { return p.column - kExchange.column; }
static_assert(tailAt(kSection) + kSection.width + kLineEnd.size() <= kPieceRoom);

// A line written at the template's columns: before each text the blanks from where the
// template stood after the text before it, so that a wider text moves the rest along and
// the texts stay apart as in the template.
class TemplateLine {
 public:
  explicit TemplateLine(char* start) : w(start) {}
  LineWriter w;
  // The writer at `p`'s column, for a text the template gives p.width.
  LineWriter& at(const Place& p) {
    w.blanks(static_cast<size_t>(p.column) - reached_);
    reached_ = p.end();
    return w;
  }
  // A text at p, justified in its width as p says.
  void put(const Place& p, std::string_view text) {
    if (p.justify == Justify::Right) {
      at(p).right(text, p.width);
    } else {
      at(p).left(text, p.width);
    }
  }

 private:
  size_t reached_ = 0;
};

void appendPadded(std::string& out, std::string_view s, size_t width) {
  out += s;
  if (s.size() < width) out.append(width - s.size(), ' ');
}

// Words hold a field's bytes the first lowest, as memory does on this machine.
static_assert(std::endian::native == std::endian::little);
constexpr uint32_t kBlanks = 0x20202020u;

// The first N (up to four) bytes of a field in a word, the first lowest, blanks above
// them; gathered byte by byte in a register, so that no word is read back from bytes
// just stored.
template <size_t... I>
uint32_t fieldWord(const char* field, std::index_sequence<I...>) {
  constexpr size_t n = sizeof...(I);
  const uint32_t above = n == 4 ? 0 : kBlanks & (~0u << (8 * n));
  return ((uint32_t{static_cast<uint8_t>(field[I])} << (8 * I)) | ... | above);
}
template <size_t N>
uint32_t fieldWord(const char* field) {
  static_assert(N >= 1 && N <= 4);
  return fieldWord(field, std::make_index_sequence<N>{});
}

// How many bytes of the word come before the blanks that end it, its first byte not a
// blank. The high bit of each byte that is not a blank is set, with no carry between
// bytes; the highest of them gives it. No loop that stops at a different byte for nearly
// every contact, which the processor could not foresee.
size_t textLength(uint32_t word) {
  const uint32_t x = word ^ kBlanks;  // 0 for a blank
  const uint32_t notBlank = (((x & 0x7F7F7F7Fu) + 0x7F7F7F7Fu) | x) & 0x80808080u;
  return static_cast<size_t>(std::bit_width(notBlank)) / 8;
}

// His number, up to four bytes of a field that starts with one, right-justified in four:
// the bytes moved up by the blanks after them, blanks put in below, in one move.
void putNumberRight(char* out, const char (&field)[5]) {
  constexpr size_t kNumberWidth = kHisNumber.width;
  uint32_t word = fieldWord<kNumberWidth>(field);
  const size_t blanks = kNumberWidth - textLength(word);
  const uint32_t below = blanks == 0 ? 0 : kBlanks >> (32 - 8 * blanks);
  word = (word << (8 * blanks)) | below;
  std::memcpy(out, &word, kNumberWidth);
}

// The band and date of the quick lines that follow, put into the head.
void setBandAndDate(QsoPieces& p, const BandRow& band, const char (&date)[10]) {
  static_assert(sizeof date == kDate.width);
  std::memcpy(p.head + kFreq.column, band.kHz.data(), band.kHz.size());
  std::memcpy(p.head + kDate.column, date, sizeof date);
}

// The start of a line, to the end of the sent call.
void writeHead(TemplateLine& t, const StationSettings& s, std::string_view freq,
               std::string_view date, std::string_view time) {
  t.put(kTag, "QSO:");
  t.put(kFreq, freq);
  t.at(kMode).text(s.mode);
  t.put(kDate, date);
  t.put(kTime, time);
  t.put(kSentCall, s.call);
}

}  // namespace

QsoPieces qsoPieces(const StationSettings& s) {
  QsoPieces p;
  p.s = &s;
  // The head up to the sent number's column, in room for the widest station texts.
  std::string head(kSentNumber.column + s.mode.size() + s.call.size(), ' ');
  TemplateLine t(head.data());
  writeHead(t, s, ".....", "yyyy-mm-dd", "hhmm");
  head.resize(static_cast<size_t>(t.at(kSentNumber).at - head.data()));
  p.exchange = " " + s.precedence + " " + s.check + " ";
  appendPadded(p.exchange, s.section, kSection.width);
  p.exchange += ' ';
  p.quick = s.mode.size() == kMode.width && head.size() <= kPieceRoom &&
            p.exchange.size() == kExchange.width;
  if (!p.quick) return p;
  std::memset(p.head, ' ', kPieceRoom);
  std::memcpy(p.head, head.data(), head.size());
  p.headSize = head.size();
  std::memset(p.tail, ' ', kPieceRoom);
  std::memcpy(p.tail, p.exchange.data(), p.exchange.size());
  return p;
}

size_t qsoLineRoom(const QsoPieces& p) {
  return kLineRoom + p.exchange.size() + p.s->call.size() + 2 * kPieceRoom;
}

char* writeQuickLine(int32_t n, const ContactRecord& r, const QsoPieces& p, SerialText& serial,
                     char* start) {
  std::memcpy(start, p.head, kPieceRoom);
  std::memcpy(start + kTime.column, r.onTime, kTime.width);
  char* tail = serial.put(n, start + p.headSize);
  std::memcpy(tail, p.tail, kPieceRoom);
  std::memcpy(tail + tailAt(kCall), r.call, kCall.width);
  putNumberRight(tail + tailAt(kHisNumber), r.hisNumber);
  tail[tailAt(kPrec)] = r.prec[0];  // never blank: takesExchangeQuickly saw to it
  std::memcpy(tail + tailAt(kCheck), r.check, kCheck.width);
  std::memcpy(tail + tailAt(kSection), r.section, kSection.width);
  char* end = tail + tailAt(kSection) + textLength(fieldWord<kSection.width>(r.section));
  std::memcpy(end, kLineEnd.data(), kLineEnd.size());
  return end + kLineEnd.size();
}

char* writeFieldLine(int32_t n, const ContactRecord& r, FieldCache& cache, QsoPieces& p,
                     char* start, std::string& errors) {
  ContactFields f;
  if (!readContactFields(n, r, cache, f, errors)) return nullptr;
  // Only here may the band or date read last change: the quick lines take the new ones.
  setBandAndDate(p, *cache.band, cache.date);
  TemplateLine t(start);
  writeHead(t, *p.s, f.band->kHz, {f.date, sizeof f.date}, {f.time, sizeof f.time});
  t.at(kSentNumber).numberRight(f.number, kSentNumber.width);
  t.at(kExchange).text(p.exchange);
  t.put(kCall, f.call);
  t.put(kHisNumber, f.hisNumber);
  t.put(kPrec, f.precedence);
  t.put(kCheck, {f.check, sizeof f.check});
  // The section ends the line: its blanks are not written.
  t.at(kSection).text(f.section);
  t.w.text(kLineEnd);
  return t.w.at;
}

}  // namespace sslog
