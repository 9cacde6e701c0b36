#include "export/adif.h"

#include <string_view>

#include "export/line_writer.h"

namespace sslog {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
// Room for a record whatever its fields hold, beside the station's own texts.
constexpr size_t kRecordRoom = 400;

// <NAME:length>value and a blank: the length is the value's in bytes.
void field(LineWriter& w, std::string_view name, std::string_view value) {
  w.text("<");
  w.text(name);
  w.text(":");
  w.number(static_cast<int64_t>(value.size()));
  w.text(">");
  w.text(value);
  w.text(" ");
}

bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// What every record repeats, made once.
struct StationParts {
  std::string_view mode;       // CW or SSB
  std::string_view contestId;  // ARRL-SS-CW or ARRL-SS-SSB
  std::string_view call;
  std::string_view section;
  std::string sent;  // the precedence and check sent, ADIF having no fields for them
};

StationParts stationParts(const StationSettings& s) {
  const bool cw = s.mode == "CW";
  return {cw ? "CW" : "SSB", cw ? "ARRL-SS-CW" : "ARRL-SS-SSB", s.call, s.section,
          s.precedence + " " + s.check};
}

void writeRecord(const ContactFields& f, const StationParts& st, ExportOut& out) {
  const size_t room = kRecordRoom + st.call.size() + st.section.size() + st.sent.size();
  char* start = out.room(room);
  LineWriter w(start);
  char date[8] = {f.date[0], f.date[1], f.date[2], f.date[3],
                  f.date[5], f.date[6], f.date[8], f.date[9]};
  char number[20];
  LineWriter n(number);
  n.number(f.number);
  field(w, "CALL", f.call);
  field(w, "QSO_DATE", {date, sizeof date});
  field(w, "TIME_ON", {f.time, sizeof f.time});
  field(w, "BAND", f.band->adif);
  field(w, "FREQ", f.band->mhz);
  field(w, "MODE", st.mode);
  field(w, "CONTEST_ID", st.contestId);
  field(w, "STATION_CALLSIGN", st.call);
  // SRX is a whole number; a number logged with other characters in it is kept as text.
  field(w, allDigits(f.hisNumber) ? "SRX" : "SRX_STRING", f.hisNumber);
  field(w, "STX", {number, static_cast<size_t>(n.at - number)});
  field(w, "PRECEDENCE", f.precedence);
  field(w, "CHECK", {f.check, sizeof f.check});
  field(w, "ARRL_SECT", f.section);
  field(w, "MY_ARRL_SECT", st.section);
  field(w, "STX_STRING", st.sent);
  w.text("<EOR>");
  w.text(kLineEnd);
  out.unused(room - static_cast<size_t>(w.at - start));
}

void writeHeader(ExportOut& out) {
  char header[200];
  LineWriter w(header);
  // The header's first byte must not be '<'.
  w.text("sslog ADIF export of ss.dat");
  w.text(kLineEnd);
  field(w, "ADIF_VER", kAdifVersion);
  field(w, "PROGRAMID", "sslog");
  field(w, "PROGRAMVERSION", SSLOG_VERSION);
  w.text("<EOH>");
  w.text(kLineEnd);
  out.text({header, static_cast<size_t>(w.at - header)});
}

}  // namespace

std::string writeAdif(ExportLog& log, const StationSettings& s, ExportOut& out) {
  writeHeader(out);
  const StationParts st = stationParts(s);
  std::string error = forEachContact(log, [&](const ContactFields& f) { writeRecord(f, st, out); });
  if (!error.empty()) return error;
  out.flush();
  return {};
}

}  // namespace sslog
