#pragma once
// The Cabrillo log's QSO lines, in the Sweepstakes template's columns (1-based):
//   QSO: freq  mo date       time call       nr   p ck sec call       nr   p ck sec
//   QSO: ***** ** yyyy-mm-dd nnnn ********** nnnn a nn aaa ********** nnnn a nn aaa
// freq 6-10, mo 12-13, date 15-24, time 26-29, sent call 31-40, nr 42-45, p 47, ck 49-50,
// sec 52-54; received call 56-65, nr 67-70, p 72, ck 74-75, sec 77-79. A text wider than
// its column (serials from 10000 on) is never cut: it moves the rest along, and the
// fields stay apart by blanks. No line ends in blanks: a two-letter section ends it.
//
// A full log has a million lines, so the usual one is made the quick way: two pieces
// that every line repeats, made once, copied whole, and the record's fields moved into
// them as the record holds them. Any other line is written field by field.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/contact_record.h"
#include "export/contact_fields.h"
#include "export/serial_text.h"
#include "export/station_settings.h"

namespace sslog {

// Room the pieces are copied into whole, with a width known when compiling.
constexpr size_t kPieceRoom = 48;

// The start of a line up to the sent number ("QSO: freq mo date time mycall "), with the
// frequency and date of the lines to come; and the rest from the blank after the sent
// number on, the sent exchange in it and the received fields blank.
struct QsoPieces {
  char head[kPieceRoom] = {};
  size_t headSize = 0;
  char tail[kPieceRoom] = {};
  bool quick = false;        // the station's texts fit the pieces' columns
  std::string exchange;      // the sent exchange with a blank either side
  const StationSettings* s = nullptr;  // for the lines written field by field
};

QsoPieces qsoPieces(const StationSettings& s);

// Room out.room() must give for any line.
size_t qsoLineRoom(const QsoPieces& p);

// Whether contact n's texts fill the columns as its record holds them, blank-padded: none
// starts with a blank and his number leaves its fifth byte blank, so the call is
// left-justified in its ten already, his number needs only moving right, and the
// section ends where its blanks start. Its band and date must be the head's as well, its
// time and check readable (readsAsLast), and its exchange one the quick tests take
// (takesExchangeQuickly).
inline bool fitsQuickLine(const QsoPieces& p, int32_t n, const ContactRecord& r) {
  return p.quick & (n < SerialText::kLimit) & (r.call[0] != ' ') & (r.hisNumber[0] != ' ') &
         (r.hisNumber[4] == ' ') & (r.section[0] != ' ');
}

// The line of contact n, which fitsQuickLine, at `start`: the pieces copied, the fields
// moved in. Returns the end of the line, its line end included.
char* writeQuickLine(int32_t n, const ContactRecord& r, const QsoPieces& p, SerialText& serial,
                     char* start);

// Any contact's line, its fields read and checked one by one by readContactFields, at
// `start`; the head takes the band and date read, for the quick lines after it. Returns
// the end of the line, its line end included, or nullptr, with the line naming the
// contact added to `errors`, when it cannot be written.
char* writeFieldLine(int32_t n, const ContactRecord& r, FieldCache& cache, QsoPieces& p,
                     char* start, std::string& errors);

}  // namespace sslog
