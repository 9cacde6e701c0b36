#include "export/cabrillo.h"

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

// The digits of a serial number put right-justified before `end`.
void digitsBefore(char* end, uint32_t n) {
  do {
    *--end = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
}

// A text of up to four bytes right-justified in four: the four bytes that end it, with
// those before its start masked to blanks, in one move. The bytes before a field's text
// are the record's own, so the read stays inside it.
void putRight4(char* out, std::string_view text) {
  uint32_t word = 0;
  std::memcpy(&word, text.data() + text.size() - kNumberWidth, kNumberWidth);
  const uint32_t keep = static_cast<uint32_t>(~uint64_t{0} << (8 * (kNumberWidth - text.size())));
  word = (word & keep) | (0x20202020u & ~keep);
  std::memcpy(out, &word, kNumberWidth);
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

// The usual line: the two pieces copied, the contact's fields put in. A serial of more
// than four digits widens its column; the tail follows it.
char* writeLineFromPieces(const ContactFields& f, const LinePieces& p, char* start) {
  std::memcpy(start, p.head, kPieceRoom);
  std::memcpy(start + kFreqAt, f.band->kHz.data(), 5);
  std::memcpy(start + kDateAt, f.date, sizeof f.date);
  std::memcpy(start + kTimeAt, f.time, sizeof f.time);
  char* numberEnd = start + p.headSize + kNumberWidth;
  const auto number = static_cast<uint32_t>(f.number);
  for (uint64_t wide = 10000; number >= wide; wide *= 10) ++numberEnd;
  std::memset(start + p.headSize, ' ', kNumberWidth);
  digitsBefore(numberEnd, number);
  char* tail = numberEnd;
  std::memcpy(tail, p.tail, kPieceRoom);
  const ContactRecord& r = *f.record;
  // The call and the section as the record holds them, blank-padded, when they start
  // at the field's start (they do but for a field typed with blanks before it).
  if (f.call.data() == r.call) {
    std::memcpy(tail + p.callAt, r.call, kCallWidth);
  } else {
    std::memcpy(tail + p.callAt, f.call.data(), f.call.size());
  }
  putRight4(tail + p.numberEnd - kNumberWidth, f.hisNumber);
  tail[p.precAt] = f.precedence.empty() ? ' ' : f.precedence[0];
  std::memcpy(tail + p.checkAt, f.check, sizeof f.check);
  if (f.section.data() == r.section) {
    std::memcpy(tail + p.sectionAt, r.section, kSectionWidth);
  } else {
    std::memcpy(tail + p.sectionAt, f.section.data(), f.section.size());
  }
  return tail + p.sectionAt + f.section.size();
}

void writeQsoLine(const ContactFields& f, const LinePieces& p, const StationSettings& s,
                  ExportOut& out) {
  const size_t room = kLineRoom + p.exchange.size() + s.call.size() + 2 * kPieceRoom;
  char* start = out.room(room);
  const bool usual = p.fits && f.call.size() <= kCallWidth && f.hisNumber.size() <= kNumberWidth &&
                     f.precedence.size() <= 1 && f.section.size() <= kSectionWidth;
  LineWriter w(usual ? writeLineFromPieces(f, p, start) : writeLineFieldByField(f, p, s, start));
  // No blanks at the end of a line: a two-letter section ends it.
  w.text(kLineEnd);
  out.unused(room - static_cast<size_t>(w.at - start));
}

}  // namespace

std::string writeCabrillo(ExportLog& log, const StationSettings& s, ExportOut& out) {
  writeHeader(log, s, out);
  const LinePieces pieces = linePieces(s);
  std::string error =
      forEachContact(log, [&](const ContactFields& f) { writeQsoLine(f, pieces, s, out); });
  if (!error.empty()) return error;
  out.text("END-OF-LOG:");
  out.text(kLineEnd);
  out.flush();
  return {};
}

}  // namespace sslog
