#include "export/cabrillo.h"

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

// What every line repeats: the sent call, and the precedence, check and section sent
// after the number, with the blanks around them.
struct SentParts {
  std::string call;
  std::string exchange;
};

SentParts sentParts(const StationSettings& s) {
  SentParts p;
  p.call = s.call;
  if (p.call.size() < kCallWidth) p.call.append(kCallWidth - p.call.size(), ' ');
  std::string section = s.section;
  if (section.size() < kSectionWidth) section.append(kSectionWidth - section.size(), ' ');
  p.exchange = " " + s.precedence + " " + s.check + " " + section + " ";
  return p;
}

void writeQsoLine(const ContactFields& f, std::string_view mode, const SentParts& sent,
                  ExportOut& out) {
  const size_t room = kLineRoom + sent.call.size() + sent.exchange.size();
  char* start = out.room(room);
  LineWriter w(start);
  w.text("QSO: ");
  w.text(f.band->kHz);
  w.text(" ");
  w.text(mode);
  w.text(" ");
  w.text({f.date, sizeof f.date});
  w.text(" ");
  w.text({f.time, sizeof f.time});
  w.text(" ");
  w.text(sent.call);
  w.text(" ");
  w.numberRight(f.number, kNumberWidth);
  w.text(sent.exchange);
  w.left(f.call, kCallWidth);
  w.text(" ");
  w.right(f.hisNumber, kNumberWidth);
  w.text(" ");
  w.left(f.precedence, 1);
  w.text(" ");
  w.text({f.check, sizeof f.check});
  w.text(" ");
  w.text(f.section);
  // No blanks at the end of a line: a two-letter section ends it.
  w.text(kLineEnd);
  out.unused(room - static_cast<size_t>(w.at - start));
}

}  // namespace

std::string writeCabrillo(ExportLog& log, const StationSettings& s, ExportOut& out) {
  writeHeader(log, s, out);
  const SentParts sent = sentParts(s);
  const std::string_view mode = s.mode;
  std::string error =
      forEachContact(log, [&](const ContactFields& f) { writeQsoLine(f, mode, sent, out); });
  if (!error.empty()) return error;
  out.text("END-OF-LOG:");
  out.text(kLineEnd);
  out.flush();
  return {};
}

}  // namespace sslog
