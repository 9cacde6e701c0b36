/*
 * Writes the header, a line for each contact and the closing tag. A contact that passes three
 * quick tests is written straight from its record; another is read field by field, which also
 * reports what is wrong with it. The field cache, the prepared pieces and the serial text live
 * through the whole export and carry over from one contact to the next, so contacts must come in
 * log order.
 */
#include "export/cabrillo.h"

#include <string>
#include <string_view>

#include "core/multipliers.h"
#include "export/qso_line.h"
#include "export/serial_text.h"

namespace sslog {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

void tag(BlockOut& out, std::string_view name, std::string_view value) {
  out.text(name);
  out.text(": ");
  out.text(value);
  out.text(kLineEnd);
}

// An empty setting leaves its tag out altogether instead of writing one with no value.
void optionalTag(BlockOut& out, std::string_view name, std::string_view value) {
  if (!value.empty()) tag(out, name, value);
}

void writeHeader(const ExportLog& log, const StationSettings& s, BlockOut& out) {
  tag(out, "START-OF-LOG", "3.0");
  tag(out, "CONTEST", isPhone(s) ? "ARRL-SS-SSB" : "ARRL-SS-CW");
  tag(out, "CALLSIGN", s.call);
  tag(out, "LOCATION", s.section);
  optionalTag(out, "CATEGORY-OPERATOR", s.categoryOperator);
  optionalTag(out, "CATEGORY-ASSISTED", s.categoryAssisted);
  // Sweepstakes is one contest on every band, in one mode a log.
  tag(out, "CATEGORY-BAND", "ALL");
  tag(out, "CATEGORY-MODE", isPhone(s) ? "SSB" : "CW");
  optionalTag(out, "CATEGORY-POWER", s.categoryPower);
  optionalTag(out, "CATEGORY-STATION", s.categoryStation);
  optionalTag(out, "CATEGORY-TRANSMITTER", s.categoryTransmitter);
  // Counted from the log's contacts in memory, since the header goes out before the first record
  // is read.
  tag(out, "CLAIMED-SCORE", std::to_string(contestScore(log.contacts)));
  optionalTag(out, "OPERATORS", s.operators);
  optionalTag(out, "NAME", s.name);
  for (const std::string& line : s.address) tag(out, "ADDRESS", line);
  optionalTag(out, "EMAIL", s.email);
  optionalTag(out, "CLUB", s.club);
  tag(out, "CREATED-BY", "sslog " SSLOG_VERSION);
  optionalTag(out, "SOAPBOX", s.soapbox);
}

}  // namespace

std::string writeCabrillo(ExportLog& log, const StationSettings& s, BlockOut& out) {
  writeHeader(log, s, out);
  QsoPieces pieces = qsoPieces(s);
  // Asked for before each line; what the line does not use is handed back, so with room for 120
  // and a line of 80, 40 go back.
  const size_t room = qsoLineRoom(pieces);
  FieldCache cache(log.checks, isPhone(s));
  SerialText serial;
  std::string error = forEachRecord(log, [&](int32_t n, const ContactRecord& r, std::string& e) {
    char* start = out.room(room);
    char* end = nullptr;
    if (readsAsLast(r, cache) && fitsQuickLine(pieces, n, r) &&
        takesExchangeQuickly(log.checks, r)) {
      end = writeQuickLine(n, r, pieces, serial, start);
      // writeQuickLine is not given the cache, so its contacts in such sections are counted here.
      cache.noLongerTaken += noLongerTakenQuickly(log.checks, r);
    } else {
      end = writeFieldLine(n, r, cache, pieces, start, e);
    }
    // The whole room then goes back, and the refused contact adds no bytes.
    if (end == nullptr) end = start;  // named in the error, which ends the export
    out.unused(room - static_cast<size_t>(end - start));
  });
  // Set before the error is looked at, so a failed export leaves its count so far as well.
  log.noLongerTaken = cache.noLongerTaken;
  if (!error.empty()) return error;
  out.text("END-OF-LOG:");
  out.text(kLineEnd);
  out.flush();
  return {};
}

}  // namespace sslog
