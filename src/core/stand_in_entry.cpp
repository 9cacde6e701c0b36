/*
 * Draws a one-row contact form and edits the logger's record buffer in place. The field tables
 * hold byte offsets into ContactRecord, and fieldIn turns them into pointers for both drawing and
 * editing. Position, colour, length and the ending key all pass through the shared lg.params, so
 * each step sets what it needs just before its toolkit call. The finished contact is left in
 * lg.record; nothing here writes it to the store.
 */
#include "core/stand_in_entry.h"

#include <cctype>
#include <cstddef>
#include <string>

#include "core/plain_screen.h"
#include "core/store_access.h"
#include "toolkit/edit_field.h"
#include "toolkit/text_output.h"
#include "toolkit/text_services.h"

namespace sslog {
namespace {

constexpr int16_t kEntryRow = 19;
constexpr int kPromptRow = 22;

// The width counts record bytes as well as screen cells. One larger than the field would make
// drawing and storing run into the bytes that follow it.
struct FieldPlace {
  size_t offset;  // in the record
  int width;
  int column;  // on the entry row
};

// The entry row's columns, left to right.
// clang-format off
constexpr FieldPlace kShown[] = {
    {offsetof(ContactRecord, band), 4, 2},        {offsetof(ContactRecord, date), 8, 7},
    {offsetof(ContactRecord, onTime), 4, 16},     {offsetof(ContactRecord, offTime), 4, 23},
    {offsetof(ContactRecord, myNumber), 5, 28},   {offsetof(ContactRecord, hisNumber), 5, 34},
    {offsetof(ContactRecord, prec), 1, 42},       {offsetof(ContactRecord, call), 10, 46},
    {offsetof(ContactRecord, check), 2, 59},      {offsetof(ContactRecord, section), 3, 66},
    {offsetof(ContactRecord, multNumber), 2, 75},
};
// The fields the operator types, in the order of the Enter key.
constexpr FieldPlace kTyped[] = {
    {offsetof(ContactRecord, call), 10, 46},   {offsetof(ContactRecord, hisNumber), 5, 34},
    {offsetof(ContactRecord, prec), 1, 42},    {offsetof(ContactRecord, check), 2, 59},
    {offsetof(ContactRecord, section), 3, 66},
};
// clang-format on
struct Heading {
  int column;
  const char* text;
};
constexpr Heading kHeadings[] = {{2, "Band"},     {7, "Date"},  {16, "On-Off Time"}, {28, "My#"},
                                 {34, "His#"},    {42, "PREC"}, {46, "CALL"},        {59, "Check"},
                                 {66, "Section"}, {75, "Mults"}};
constexpr int kTypedCount = static_cast<int>(std::size(kTyped));

// The pointer carries no length, so callers pair it with the entry's width.
char* fieldIn(ContactRecord& record, const FieldPlace& f) {
  return reinterpret_cast<char*>(&record) + f.offset;
}

void printAt(Logger& lg, int row, int column, const std::string& text) {
  lg.params.Row = static_cast<int16_t>(row);
  lg.params.Column = static_cast<int16_t>(column);
  PrintAt(*lg.tk, text, lg.params);
}

void showEntryRow(Logger& lg) {
  for (const FieldPlace& f : kShown) {
    printAt(lg, kEntryRow, f.column, std::string(fieldIn(lg.record, f), f.width));
  }
}

std::string upper(std::string s) {
  // The cast comes first because toupper is undefined for a negative char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Edits one typed field and stores it, upper case and without surrounding blanks.
void editField(Logger& lg, const FieldPlace& f) {
  ToolkitParams& p = lg.params;
  char* field = fieldIn(lg.record, f);
  p.Row = kEntryRow;
  p.Column = static_cast<int16_t>(f.column);
  p.Length = static_cast<int16_t>(f.width);
  p.Param4 = 1;
  // The stored text is trimmed before editing so that the field's padding is not offered as typed
  // text.
  const std::string typed =
      EditField(*lg.tk, TrimBlanks(std::string(field, static_cast<size_t>(f.width))), p);
  setFieldText(field, static_cast<size_t>(f.width), upper(TrimBlanks(typed)));
}

}  // namespace

void runEntryForm(Logger& lg, int32_t recordNumber, EntryMode mode) {
  ToolkitParams& p = lg.params;
  p.TextAttr = colorAttr(11, 1);
  p.FillChar = ' ';
  p.Param1 = 0;
  // Clearing first keeps the previous contact's fields out of a new one.
  clearRecord(lg.record);
  if (mode == EntryMode::New) {
    // With recordNumber 41 the new contact is numbered 42.
    setField(lg.record.myNumber, std::to_string(recordNumber + 1));
    setField(lg.record.band, lg.contest.currentBand);
  } else {
    getRecord(lg, lg.record, recordNumber);
  }
  showEntryRow(lg);
  for (int field = 0;;) {
    editField(lg, kTyped[field]);
    // 13 is Enter. The field has already been stored by now, whichever key ended the edit.
    if (p.AsciiCode != 13) return;
    // Bit 0 of ShiftState means going back. With five fields, Enter on field 4 wraps to 0, while
    // Shift+Enter on field 0 stays there.
    field = (p.ShiftState & 1) ? (field > 0 ? field - 1 : 0) : (field + 1) % kTypedCount;
  }
}

int32_t pickContact(Logger& lg, int32_t count) {
  ToolkitParams& p = lg.params;
  const int16_t attr = p.TextAttr;
  p.TextAttr = colorAttr(15, 1);
  const std::string prompt = "Contact number (1-" + std::to_string(count) + "): ";
  // The seven extra blanks wipe the cells the number is typed into.
  printAt(lg, kPromptRow, 3, prompt + std::string(7, ' '));
  p.Row = kPromptRow;
  // For a count of 250 the prompt is 24 characters long, so typing starts at column 27.
  p.Column = static_cast<int16_t>(3 + prompt.size());
  p.Length = 7;
  p.Param4 = 1;
  const std::string typed = EditField(*lg.tk, "", p);
  printAt(lg, kPromptRow, 3, std::string(prompt.size() + 7, ' '));
  p.TextAttr = attr;
  if (p.AsciiCode != 13) return 0;
  const std::string digits = TrimBlanks(typed);
  // This test comes before stol, which throws when it finds no number. A sign or an inner blank
  // also gives 0.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  const long n = std::stol(digits);
  // 0 can stand for no choice because contacts count from 1; a count of 0 therefore refuses every
  // number.
  return (n >= 1 && n <= count) ? static_cast<int32_t>(n) : 0;
}

void showMainScreen(Logger& lg) {
  clearScreen(lg);
  ToolkitParams& p = lg.params;
  const int16_t attr = p.TextAttr;
  p.TextAttr = colorAttr(15, 1);
  printAt(lg, 1, 1, std::string(80, ' '));
  printAt(lg, 1, 2, "sslog - Sweepstakes logger (plain entry row until the entry form is written)");
  p.TextAttr = colorAttr(7, 0);
  std::string headings(80, ' ');
  for (const auto& [column, text] : kHeadings) {
    // Columns count from 1 and string positions from 0, so the heading for column 28 goes in at
    // 27. Replacing as many characters as the heading has keeps the line at 80.
    headings.replace(static_cast<size_t>(column - 1), std::string(text).size(), text);
  }
  printAt(lg, kEntryRow - 1, 1, headings);
  printAt(lg, 24, 2,
          "F1 Log  F4 Previous  F5 By number  F6 Change band  Enter next field  ESC End");
  p.TextAttr = attr;
}

}  // namespace sslog
