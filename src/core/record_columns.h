#pragma once
// Where each field of a contact's record stands in each of the five places that lay a
// contact out in one line: the entry row, the recent panel, F5's list, the log sheet and
// the Cabrillo QSO line. One row a field, in the record's order; a new field is one row
// here (and its place in ContactRecord).
//
// The screen's layouts and the sheet copy a field's bytes as the record holds them. The
// Cabrillo line writes its own text for some (the band's frequency, the date in full, the
// sent number from the contact's number): the table gives the column and width, the
// line's own code the text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/contact_record.h"

namespace sslog {

// The record's fields, in its order.
enum class Field : uint8_t {
  Band,
  Call,
  HisNumber,
  Prec,
  Check,
  Section,
  MyNumber,
  OnTime,
  OffTime,
  Date,
  Reserved,
  MultNumber,
};
constexpr size_t kFieldCount = static_cast<size_t>(Field::MultNumber) + 1;

enum class Layout : uint8_t { EntryRow, RecentPanel, PickLine, LogSheet, Cabrillo };
constexpr size_t kLayoutCount = static_cast<size_t>(Layout::Cabrillo) + 1;

enum class Justify : uint8_t { Left, Right };

// A field's place in one layout: its column (0-based from the layout's first column),
// the width it takes there, and where a narrower text stands in that width.
struct Place {
  int16_t column = -1;  // -1: not shown
  uint8_t width = 0;
  Justify justify = Justify::Left;
  constexpr bool shown() const { return column >= 0; }
  constexpr size_t end() const { return static_cast<size_t>(column) + width; }
};

struct RecordColumn {
  Field field;
  uint8_t offset;  // in the record
  uint8_t width;   // in the record
  Place at[kLayoutCount];
  constexpr const Place& in(Layout l) const { return at[static_cast<size_t>(l)]; }
};

// A layout's line: the screen column it starts at (the screen's layouts; 0 for a file's)
// and its width. Cabrillo's is the template's: a wider text moves the rest along.
struct LayoutLine {
  int16_t first;
  uint8_t width;
  bool copiesBytes;  // each field's bytes at the record's width
};
// clang-format off
constexpr LayoutLine kLayoutLines[kLayoutCount] = {
    {2, 75, true},   // entry row, on row 19
    {2, 75, true},   // recent panel, rows 8-14
    {0, 74, true},   // a line of F5's list
    {0, 75, true},   // a contact's line of sweeps.txt
    {0, 79, false},  // the Cabrillo QSO line
};
// clang-format on

namespace record_columns {

constexpr int16_t kNotShown = -1;

// A row whose first four layouts show the field's bytes whole at the columns given.
constexpr RecordColumn row(Field f, size_t offset, size_t width,
                           std::array<int16_t, 4> screenAndSheet, Place cabrillo) {
  RecordColumn r{f, static_cast<uint8_t>(offset), static_cast<uint8_t>(width), {}};
  for (size_t l = 0; l < screenAndSheet.size(); ++l) {
    if (screenAndSheet[l] != kNotShown)
      r.at[l] = Place{screenAndSheet[l], static_cast<uint8_t>(width), Justify::Left};
  }
  r.at[static_cast<size_t>(Layout::Cabrillo)] = cabrillo;
  return r;
}

#define SSLOG_FIELD(name) offsetof(ContactRecord, name), sizeof(ContactRecord::name)
constexpr int16_t no = kNotShown;
constexpr Place none{};
constexpr Justify right = Justify::Right;

// Columns from each line's first; the entry row's and the panel's start at screen
// column 2. The Cabrillo line's are the template's (1-based in the sponsor's text: freq
// 6-10 here is 5).
// clang-format off
constexpr RecordColumn kRows[] = {
    //                                             entry panel F5 sheet   Cabrillo
    row(Field::Band,       SSLOG_FIELD(band),       { 0,  0,  0,  0}, { 5,  5}),  // as a frequency
    // The panel's call one column right of the entry row's.
    row(Field::Call,       SSLOG_FIELD(call),       {44, 45, 49, 45}, {55, 10}),
    row(Field::HisNumber,  SSLOG_FIELD(hisNumber),  {32, 32, 38, 32}, {66,  4, right}),
    row(Field::Prec,       SSLOG_FIELD(prec),       {40, 40, 45, 40}, {71,  1}),
    row(Field::Check,      SSLOG_FIELD(check),      {57, 57, 62, 57}, {73,  2}),
    row(Field::Section,    SSLOG_FIELD(section),    {64, 64, 67, 64}, {76,  3}),  // ends the line
    // On the panel and the sheet right after the off time: its leading blank parts them.
    // Cabrillo's sent number is the contact's number, at any width.
    row(Field::MyNumber,   SSLOG_FIELD(myNumber),   {26, 25, 31, 25}, {41,  4, right}),
    row(Field::OnTime,     SSLOG_FIELD(onTime),     {14, 14, 17, 15}, {25,  4}),
    row(Field::OffTime,    SSLOG_FIELD(offTime),    {21, 21, 24, 21}, none),
    row(Field::Date,       SSLOG_FIELD(date),       { 5,  5,  6,  5}, {14, 10}),  // yyyy-mm-dd
    row(Field::Reserved,   SSLOG_FIELD(reserved),   {no, no, no, no}, none),
    row(Field::MultNumber, SSLOG_FIELD(multNumber), {73, 73, 72, 73}, none),
};
// clang-format on
#undef SSLOG_FIELD

// The faults a table can have, each a check over any table, so that a test can show
// each one caught.

// Row i is field i, and the rows cover the record with neither gap nor overlap.
constexpr bool tilesRecord(std::span<const RecordColumn> rows) {
  if (rows.size() != kFieldCount) return false;
  size_t at = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (static_cast<size_t>(rows[i].field) != i || rows[i].offset != at) return false;
    at += rows[i].width;
  }
  return at == static_cast<size_t>(kRecordSize);
}

// A layout's fields lie in its line, none over another; one that copies bytes shows
// each field at the record's width.
constexpr bool fitsLayout(std::span<const RecordColumn> rows, Layout l) {
  const LayoutLine& line = kLayoutLines[static_cast<size_t>(l)];
  for (size_t i = 0; i < rows.size(); ++i) {
    const Place& a = rows[i].in(l);
    if (!a.shown()) continue;
    if (a.width == 0 || a.end() > line.width) return false;
    if (line.copiesBytes && a.width != rows[i].width) return false;
    for (size_t j = i + 1; j < rows.size(); ++j) {
      const Place& b = rows[j].in(l);
      if (b.shown() && a.column < static_cast<int16_t>(b.end()) &&
          b.column < static_cast<int16_t>(a.end()))
        return false;
    }
  }
  return true;
}

constexpr bool fitsEveryLayout(std::span<const RecordColumn> rows) {
  for (size_t l = 0; l < kLayoutCount; ++l)
    if (!fitsLayout(rows, static_cast<Layout>(l))) return false;
  return true;
}

}  // namespace record_columns

constexpr std::span<const RecordColumn> kRecordColumns{record_columns::kRows};
static_assert(record_columns::tilesRecord(kRecordColumns),
              "a row a field, in the record's order, covering its 49 bytes");
static_assert(record_columns::fitsEveryLayout(kRecordColumns),
              "each layout's fields in its line, none over another");

constexpr const Place& placeOf(Layout l, Field f) {
  return kRecordColumns[static_cast<size_t>(f)].in(l);
}

// The screen column a field starts at in one of the screen's layouts.
constexpr int16_t screenColumn(Layout l, Field f) {
  return static_cast<int16_t>(kLayoutLines[static_cast<size_t>(l)].first + placeOf(l, f).column);
}

// One field's copy into a layout's line.
struct FieldCopy {
  size_t column;
  size_t offset;
  size_t width;
};

constexpr size_t shownCount(Layout l) {
  size_t n = 0;
  for (const RecordColumn& r : kRecordColumns) n += r.in(l).shown() ? 1 : 0;
  return n;
}

// The copies that make a layout's line, in the record's order.
template <Layout L>
constexpr std::array<FieldCopy, shownCount(L)> fieldCopies() {
  std::array<FieldCopy, shownCount(L)> copies{};
  size_t n = 0;
  for (const RecordColumn& r : kRecordColumns) {
    const Place& p = r.in(L);
    if (p.shown()) copies[n++] = {static_cast<size_t>(p.column), r.offset, p.width};
  }
  return copies;
}

// A layout's line of the record's bytes, blanks between the fields.
std::string layoutLine(Layout l, const ContactRecord& record);

}  // namespace sslog
