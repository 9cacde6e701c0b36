#include "export/qso_line.h"

#include <bit>
#include <cstring>
#include <string_view>
#include <utility>

#include "export/line_writer.h"

namespace sslog {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr size_t kCallWidth = 10;
constexpr size_t kNumberWidth = SerialText::kColumns;
constexpr size_t kSectionWidth = 3;
// Room for a line whatever its fields hold, beside the station's texts: the record's
// fields are at most 10 wide.
constexpr size_t kLineRoom = 160;

// The head's columns (0-based), with a two-letter mode.
constexpr size_t kFreqAt = 5;
constexpr size_t kModeWidth = 2;
constexpr size_t kDateAt = 14;
constexpr size_t kTimeAt = 25;
// The tail's, from the blank after the sent number: " p ck sec " sent, then received.
constexpr size_t kExchangeWidth = 10;
constexpr size_t kCallAt = kExchangeWidth;
constexpr size_t kNumberAt = kCallAt + kCallWidth + 1;
constexpr size_t kPrecAt = kNumberAt + kNumberWidth + 1;
constexpr size_t kCheckAt = kPrecAt + 2;
constexpr size_t kSectionAt = kCheckAt + 3;
static_assert(kSectionAt + kSectionWidth + kLineEnd.size() <= kPieceRoom);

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
  uint32_t word = fieldWord<kNumberWidth>(field);
  const size_t blanks = kNumberWidth - textLength(word);
  const uint32_t below = blanks == 0 ? 0 : kBlanks >> (32 - 8 * blanks);
  word = (word << (8 * blanks)) | below;
  std::memcpy(out, &word, kNumberWidth);
}

// The band and date of the quick lines that follow, put into the head.
void setBandAndDate(QsoPieces& p, const BandRow& band, const char (&date)[10]) {
  std::memcpy(p.head + kFreqAt, band.kHz.data(), band.kHz.size());
  std::memcpy(p.head + kDateAt, date, sizeof date);
}

}  // namespace

QsoPieces qsoPieces(const StationSettings& s) {
  QsoPieces p;
  p.s = &s;
  std::string head = "QSO: ..... " + s.mode + " yyyy-mm-dd hhmm ";
  appendPadded(head, s.call, kCallWidth);
  head += ' ';
  p.exchange = " " + s.precedence + " " + s.check + " ";
  appendPadded(p.exchange, s.section, kSectionWidth);
  p.exchange += ' ';
  p.quick = s.mode.size() == kModeWidth && head.size() <= kPieceRoom &&
            p.exchange.size() == kExchangeWidth;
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
  std::memcpy(start + kTimeAt, r.onTime, sizeof r.onTime);
  char* tail = serial.put(n, start + p.headSize);
  std::memcpy(tail, p.tail, kPieceRoom);
  std::memcpy(tail + kCallAt, r.call, kCallWidth);
  putNumberRight(tail + kNumberAt, r.hisNumber);
  tail[kPrecAt] = r.prec[0];  // never blank: takesExchangeQuickly saw to it
  std::memcpy(tail + kCheckAt, r.check, sizeof r.check);
  std::memcpy(tail + kSectionAt, r.section, kSectionWidth);
  char* end = tail + kSectionAt + textLength(fieldWord<kSectionWidth>(r.section));
  std::memcpy(end, kLineEnd.data(), kLineEnd.size());
  return end + kLineEnd.size();
}

char* writeFieldLine(int32_t n, const ContactRecord& r, FieldCache& cache, QsoPieces& p,
                     char* start, std::string& errors) {
  ContactFields f;
  if (!readContactFields(n, r, cache, f, errors)) return nullptr;
  // Only here may the band or date read last change: the quick lines take the new ones.
  setBandAndDate(p, *cache.band, cache.date);
  LineWriter w(start);
  w.text("QSO: ");
  w.text(f.band->kHz);
  w.text(" ");
  w.text(p.s->mode);
  w.text(" ");
  w.text({f.date, sizeof f.date});
  w.text(" ");
  w.text({f.time, sizeof f.time});
  w.text(" ");
  w.left(p.s->call, kCallWidth);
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
  w.text(kLineEnd);
  return w.at;
}

}  // namespace sslog
