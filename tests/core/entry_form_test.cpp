// The entry form's pieces that need no operator: where the cursor goes after a key, and
// when an entry is complete.
#include "core/entry_form.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "logger_fixture.h"
#include "platform/video.h"

namespace sslog {
namespace {

// Whether the entry is complete: 1 when call, his number, precedence, check and section
// each hold more than blanks, -1 otherwise. The logger asks only for the first empty
// field (F1 names it), so the question is the tests' own.
int isComplete(const Logger& lg) { return firstEmptyField(lg) == kLeaveForm ? 1 : -1; }

TEST(EntryForm, NextFieldFollowsTheKeyThatEndedTheEdit) {
  struct Case {
    int field;
    int16_t scan;
    int16_t ascii;
    int16_t shift;
    int next;
  };
  // clang-format off
  const Case cases[] = {
      {1, 28, 13, 0, 2}, {5, 28, 13, 0, 6}, {6, 28, 13, 0, 1},  // Enter: on, the band goes round
      {3, 28, 13, 1, 2}, {2, 28, 13, 1, 1}, {1, 28, 13, 1, 1},  // Shift+Enter: back, the call stays
      {4, 28, 13, 4, 0}, {4, 28, 13, 8, 0}, {4, 28, 13, 5, 0},  // Enter with Ctrl or Alt leaves
      {3, 15, 0, 1, 2},  {2, 15, 0, 1, 1},  {1, 15, 0, 1, 1},   // Shift+Tab: back as well
      {6, 15, 0, 1, 5},  {4, 15, 0, 0, 3},                      // the band; a right Shift
      {2, 1, 27, 0, 0},  {2, 59, 0, 0, 0},  {2, 15, 9, 0, 0},   // ESC, a function key, Tab leave
      {2, 148, 0, 4, 0}, {2, 165, 0, 8, 0},                     // Ctrl+Tab and Alt+Tab leave
  };
  // clang-format on
  test::LoggerRig rig;
  for (const Case& c : cases) {
    rig.lg.params.ScanCode = c.scan;
    rig.lg.params.AsciiCode = c.ascii;
    rig.lg.params.ShiftState = c.shift;
    EXPECT_EQ(nextField(rig.lg, c.field), c.next) << "field " << c.field << " scan " << c.scan
                                                  << " ascii " << c.ascii << " shift " << c.shift;
  }
}

// isComplete, and the field F1 names when it is not: the first empty one in the form's
// order.
TEST(EntryForm, AnEntryIsCompleteOnlyWithAllFiveTypedFields) {
  struct Case {
    const char* blanked;  // the fields left blank, or "" for none
    int result;
    int firstEmpty;
  };
  // clang-format off
  const Case cases[] = {
      {"", 1, 0},                {"call", -1, 1},    {"hisNumber", -1, 2}, {"prec", -1, 3},
      {"check", -1, 4},          {"section", -1, 5}, {"band", 1, 0},       {"date", 1, 0},
      {"section check", -1, 4},  {"section prec hisNumber call", -1, 1}, {"check band", -1, 4},
  };
  // clang-format on
  for (const Case& c : cases) {
    test::LoggerRig rig;
    ContactRecord& r = rig.lg.record;
    const std::string b = c.blanked;
    const auto blank = [&b](const char* name) { return b.find(name) != std::string::npos; };
    setField(r.call, blank("call") ? "   " : "W1AW");
    setField(r.hisNumber, blank("hisNumber") ? "" : "12");
    setField(r.prec, blank("prec") ? " " : "A");
    setField(r.check, blank("check") ? "  " : "72");
    setField(r.section, blank("section") ? "" : "CT");
    setField(r.band, blank("band") ? "" : "20");
    setField(r.date, blank("date") ? "" : "11-07-26");
    const ContactRecord before = r;
    EXPECT_EQ(isComplete(rig.lg), c.result) << c.blanked;
    EXPECT_EQ(firstEmptyField(rig.lg), c.firstEmpty) << c.blanked;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r), sizeof r),
              std::string(reinterpret_cast<const char*>(&before), sizeof before));
  }
}

// The texts of a record's fields, in the order they stand on the entry row.
struct RecordTexts {
  const char *band, *date, *onTime, *offTime;
  int32_t myNumber;
  const char *hisNumber, *prec, *call, *check, *section, *multNumber;
};

// The record shown on row 19 in light cyan on blue.
void showRecordOf(test::LoggerRig& rig, const RecordTexts& t) {
  ContactRecord& r = rig.lg.record;
  setField(r.band, t.band);
  setField(r.date, t.date);
  setField(r.onTime, t.onTime);
  setField(r.offTime, t.offTime);
  setMyNumber(r, t.myNumber);
  setField(r.hisNumber, t.hisNumber);
  setField(r.prec, t.prec);
  setField(r.call, t.call);
  setField(r.check, t.check);
  setField(r.section, t.section);
  setField(r.multNumber, t.multNumber);
  rig.lg.params.Row = 19;
  rig.lg.params.TextAttr = 0x1b;
  showRecord(rig.lg);
}

TEST(EntryForm, ShowRecordPrintsEveryFieldAtItsColumn) {
  test::LoggerRig rig;
  showRecordOf(
      rig, {"160", "11-07-26", "2100", "2359", 1234, "567", "Q", "VE3XYZ/W1", "72", "LAX", "77"});
  EXPECT_EQ(screenText(rig.m, 19, 1, 80),
            " 160  11-07-26 2100   2359  1234 567     Q   VE3XYZ/W1    72     LAX      77    ");
  EXPECT_EQ(screenAttrHex(rig.m, 19, 2, 1), "1B");
  EXPECT_EQ(screenAttrHex(rig.m, 19, 76, 1), "1B");
  EXPECT_EQ(screenAttrHex(rig.m, 19, 1, 1), "07");
}

// Every field at its full width over a row that held something else: a field written
// short would leave a character of the old row showing.
TEST(EntryForm, ShowRecordWritesEachFieldWholeOverWhatTheRowHeld) {
  test::LoggerRig rig;
  for (int col = 1; col <= 80; ++col) {
    const size_t at = static_cast<size_t>(videoOffset(rig.m.video, 18, col - 1));
    rig.m.video.mem[at] = '#';
    rig.m.video.mem[at + 1] = 0x4f;
  }
  // The call has ten characters, the whole field.
  showRecordOf(rig, {"160M", "11-07-26", "2100", "2359", 1234, "56789", "Q", "VE3XYZ/W1A", "72",
                     "LAX", "77"});
  EXPECT_EQ(screenText(rig.m, 19, 1, 80),
            "#160M#11-07-26#2100###2359# 1234#56789###Q###VE3XYZ/W1A###72#####LAX######77####");
  EXPECT_EQ(screenAttrHex(rig.m, 19, 46, 10), "1B1B1B1B1B1B1B1B1B1B");
  EXPECT_EQ(screenAttrHex(rig.m, 19, 56, 3), "4F4F4F");
}

}  // namespace
}  // namespace sslog
