#include "export/adif.h"

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "export/line_writer.h"
#include "export/serial_text.h"

namespace sslog {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
// Room for a record whatever its fields hold, beside the station's own texts, and for the
// whole widths copied past them.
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

// A record is the fields that change from one contact to the next, written one by one,
// and pieces that every record, or every one of a band, repeats, made once and copied
// whole: a full log has a million records, and a call per field to a copy of a length
// known only then would cost most of the time.
// A piece's bytes padded out to kPieceRoom at least, so that any piece that fits the
// room is copied with a width known when compiling.
constexpr size_t kPieceRoom = 96;
struct Piece {
  std::string bytes;
  size_t size = 0;
};

Piece piece(std::string text) {
  Piece p;
  p.size = text.size();
  if (text.size() < kPieceRoom) text.resize(kPieceRoom, ' ');
  p.bytes = std::move(text);
  return p;
}

char* putPiece(char* at, const Piece& p) {
  std::memcpy(at, p.bytes.data(), p.size <= kPieceRoom ? kPieceRoom : p.size);
  return at + p.size;
}

struct AdifPieces {
  Piece station;  // MODE, CONTEST_ID, STATION_CALLSIGN
  Piece end;      // MY_ARRL_SECT, STX_STRING (the precedence and check sent) and <EOR>
  const BandRow* band = nullptr;
  Piece bandFields;  // BAND and FREQ of `band`
};

std::string fieldText(std::string_view name, std::string_view value) {
  char text[200];
  LineWriter w(text);
  field(w, name, value);
  return {text, static_cast<size_t>(w.at - text)};
}

AdifPieces adifPieces(const StationSettings& s) {
  const bool cw = !isPhone(s);
  AdifPieces p;
  p.station = piece(fieldText("MODE", cw ? "CW" : "SSB") +
                    fieldText("CONTEST_ID", cw ? "ARRL-SS-CW" : "ARRL-SS-SSB") +
                    fieldText("STATION_CALLSIGN", s.call));
  // ADIF has no fields for the precedence and check sent.
  p.end = piece(fieldText("MY_ARRL_SECT", s.section) +
                fieldText("STX_STRING", s.precedence + " " + s.check) + "<EOR>" +
                std::string(kLineEnd));
  return p;
}

const Piece& bandFields(AdifPieces& p, const BandRow& band) {
  if (p.band != &band) {
    p.bandFields = piece(fieldText("BAND", band.adif) + fieldText("FREQ", band.mhz));
    p.band = &band;
  }
  return p.bandFields;
}

// A length below 100: every field of a record is shorter.
char* putLength(char* at, size_t n) {
  if (n >= 10) *at++ = static_cast<char>('0' + n / 10);
  *at++ = static_cast<char>('0' + n % 10);
  return at;
}

// <NAME:length>value and a blank, `tag` being "<NAME:". The value is a text of the
// record's own field, `Width` bytes wide, and lies within it, so the field's width is
// copied at once from its start, staying inside the record, and the part after it is
// written over: a copy of a width known when compiling, with no call.
template <size_t Width, size_t N>
char* putField(char* at, const char (&tag)[N], std::string_view value) {
  std::memcpy(at, tag, N - 1);
  at = putLength(at + N - 1, value.size());
  *at++ = '>';
  std::memcpy(at, value.data(), Width);
  at += value.size();
  *at++ = ' ';
  return at;
}

// QSO_DATE and TIME_ON, both always their width.
char* putDateAndTime(char* at, const ContactFields& f) {
  static constexpr std::string_view kDate = "<QSO_DATE:8>";
  static constexpr std::string_view kTime = " <TIME_ON:4>";
  std::memcpy(at, kDate.data(), kDate.size());
  at += kDate.size();
  std::memcpy(at, f.date, 4);  // yyyy-mm-dd without its dashes
  std::memcpy(at + 4, f.date + 5, 2);
  std::memcpy(at + 6, f.date + 8, 2);
  std::memcpy(at + 8, kTime.data(), kTime.size());
  at += 8 + kTime.size();
  std::memcpy(at, f.time, sizeof f.time);
  at[sizeof f.time] = ' ';
  return at + sizeof f.time + 1;
}

// STX, the own serial number, carried on from the record before.
char* putSerial(char* at, int32_t n, SerialText& serial) {
  static constexpr std::string_view kTag = "<STX:";
  std::memcpy(at, kTag.data(), kTag.size());
  serial.set(n);
  at = putLength(at + kTag.size(), serial.digits());
  *at++ = '>';
  at = serial.putDigits(at);
  *at++ = ' ';
  return at;
}

char* writeRecord(const ContactFields& f, AdifPieces& p, SerialText& serial, char* at) {
  using R = ContactRecord;
  at = putField<sizeof R::call>(at, "<CALL:", f.call);
  at = putDateAndTime(at, f);
  at = putPiece(at, bandFields(p, *f.band));
  at = putPiece(at, p.station);
  // SRX is a whole number; a number logged with other characters in it is kept as text.
  at = allDigits(f.hisNumber) ? putField<sizeof R::hisNumber>(at, "<SRX:", f.hisNumber)
                              : putField<sizeof R::hisNumber>(at, "<SRX_STRING:", f.hisNumber);
  at = putSerial(at, f.number, serial);
  at = putField<sizeof R::prec>(at, "<PRECEDENCE:", f.precedence);
  at = putField<sizeof f.check>(at, "<CHECK:", {f.check, sizeof f.check});
  at = putField<sizeof R::section>(at, "<ARRL_SECT:", f.section);
  return putPiece(at, p.end);
}

void writeHeader(BlockOut& out) {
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

std::string writeAdif(ExportLog& log, const StationSettings& s, BlockOut& out) {
  writeHeader(out);
  AdifPieces pieces = adifPieces(s);
  const size_t room = kRecordRoom + pieces.station.size + pieces.end.size + 3 * kPieceRoom;
  SerialText serial;
  std::string error = forEachContact(log, s, [&](const ContactFields& f) {
    char* start = out.room(room);
    out.unused(room - static_cast<size_t>(writeRecord(f, pieces, serial, start) - start));
  });
  if (!error.empty()) return error;
  out.flush();
  return {};
}

}  // namespace sslog
