/*
 * Runs EditField against a headless machine and checks the text, cursor position, reported key,
 * beeps and screen cells it leaves. A test queues key presses in the backend, runs one edit to its
 * last key, then reads the results from the parameter block p, which carries settings in and the
 * final key and position out. Most behaviour is covered by tables whose rows become separately
 * named tests; the screen and cursor tests stand alone. Positions count from 1, and field length
 * plus 1 means the cursor is just past the field. Because p survives from one edit to the next, a
 * test that edits twice must set Param4 again for a known start.
 */
#include "toolkit/edit_field.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace sslog {
namespace {

// A scripted key press: the key word and the shift flags held with it.
struct Key {
  // The scan code is in the high byte and the character in the low byte: 0x1C0D is scan code 28
  // with character 13, which is how the Enter cases expect it back.
  uint16_t word = 0;
  uint8_t flags = 0;
};

constexpr Key kEnter{0x1C0D};
constexpr Key kEsc{0x011B};
constexpr Key kHome{0x4700};
constexpr Key kUp{0x4800};
constexpr Key kPgUp{0x4900};
constexpr Key kLeft{0x4B00};
constexpr Key kRight{0x4D00};
constexpr Key kEnd{0x4F00};
constexpr Key kDown{0x5000};
constexpr Key kPgDn{0x5100};
constexpr Key kIns{0x5200};
constexpr Key kDel{0x5300};
constexpr Key kF1{0x3B00};
constexpr Key kF10{0x4400};
constexpr Key kBackspace{0x0E08};
constexpr Key kTab{0x0F09};
constexpr Key kShiftTab{0x0F00, kFlagLeftShift};
constexpr Key kCtrlLeft{0x7300, kFlagCtrl};
constexpr Key kCtrlRight{0x7400, kFlagCtrl};
constexpr Key kCtrlEnd{0x7500, kFlagCtrl};
constexpr Key kCtrlC{0x2E03, kFlagCtrl};
// The word is all zero here, so the Ctrl flag is the only thing that tells this key press from an
// empty one.
constexpr Key kCtrlBreak{0x0000, kFlagCtrl};
constexpr Key kCtrlA{0x1E01, kFlagCtrl};

// A character typed with no scan code, as Alt+keypad entry delivers it.
constexpr Key ch(char c) { return Key{static_cast<uint16_t>(static_cast<uint8_t>(c))}; }

// Each table case is named by its own name field.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& test) const {
    // GoogleTest builds the test's name from this, so the names in a table must be unique and hold
    // only letters, digits and underscores.
    return test.param.name;
  }
};

class EditFieldTest : public ::testing::Test {
 protected:
  // Common ground for all tests: a ten-cell field at row 5, column 10. Tests override single
  // values after this has run, so a changed default here shifts the expectations of each case that
  // leaves it alone.
  void SetUp() override {
    headlessMachine(m, b);
    ToolkitAttach(tk, m);
    p.Row = 5;
    p.Column = 10;
    p.Length = 10;
    p.TextAttr = 0x1E;
    p.FillChar = ' ';
    p.TabWidth = 8;
    p.CursorTopNormal = 6;
    p.CursorBottomNormal = 7;
    p.CursorTopInsert = 0;
    p.CursorBottomInsert = 7;
    p.ScreenColumns = 80;
  }

  // The BIOS Insert toggle on, as if Ins had been pressed before the edit.
  void startInInsertMode() {
    // The toggle is held in two places, the keyboard's own state and its flag byte. Both are set
    // so that they agree, as they would after a real key press.
    m.keyboard.insertToggle = true;
    m.keyboard.flags |= kFlagInsert;
  }

  void script(const std::vector<Key>& keys) {
    // Keys join the end of the backend's queue, so several calls build one sequence, and a b.call
    // placed between two of them runs at that point in it.
    for (const Key& k : keys) b.key(k.word, k.flags);
  }

  // Runs the editor over the scripted keys; the last key must end the edit.
  std::string edit(const std::string& text) {
    // Two checks guard the script's length from both sides. If the keys run out while the editor
    // still waits, scriptEnded is true; if an early key ends the edit, scriptDone is false.
    // Without them a case could pass although the wrong key finished it.
    std::string result;
    const ProgramExit exit = runHeadless(m, [&](Machine&) { result = EditField(tk, text, p); });
    EXPECT_FALSE(exit.scriptEnded) << "the editor still waited for a key";
    EXPECT_TRUE(b.scriptDone()) << "the edit ended before the last key";
    return result;
  }

  std::string fieldOnScreen() const { return screenText(m, p.Row, p.Column, p.Length); }

  // Beep sounds two short tones once the sound switch is on.
  int beeps() const { return static_cast<int>(b.tones.size()) / 2; }

  // Members are destroyed in reverse order, so the toolkit goes before the machine it is attached
  // to, and the machine before its backend. Keep this order when adding members.
  HeadlessBackend b;
  Machine m;
  Toolkit tk;
  ToolkitParams p;
};

// --- set-up: the starting position and the returned text --------------------------------

struct StartCase {
  // Param4 of 0 asks the editor to find the start itself: the first character that is neither
  // blank nor fill, or position 1 if there is none. Other values are taken as a position and held
  // between 1 and the length plus 1.
  const char* name;
  std::string text;
  int fill;
  int param4;
  int pos;             // where the cursor starts (read back through Param4)
  std::string result;  // what Enter straight away returns
};

// WithParamInterface is added beside the fixture instead of using TestWithParam, which would bring
// in ::testing::Test as a second base.
class EditFieldStart : public EditFieldTest, public ::testing::WithParamInterface<StartCase> {};

// Enter is the only key, so the result shows purely what set-up and the final trimming do to the
// text, and Param4 still holds the starting position.
TEST_P(EditFieldStart, StartsOnTheFirstCharacterAndReturnsTheTextWithoutTrailingBlanks) {
  const StartCase& c = GetParam();
  p.FillChar = static_cast<int16_t>(c.fill);
  p.Param4 = static_cast<int16_t>(c.param4);
  script({kEnter});
  EXPECT_EQ(edit(c.text), c.result);
  EXPECT_EQ(p.Param4, c.pos);
  EXPECT_EQ(tk.ToolkitError, 0);
}

// Leading blanks count as text and only move the cursor: "  X" starts at 3 and comes back whole.
// At the end, blanks, zero bytes and fill characters are cut, but a zero byte inside the text
// stays, which is why that case gives explicit string lengths; a plain literal would stop at the
// first zero. With a field of 10, position 500 is held at 11 and -3 at 1.
INSTANTIATE_TEST_SUITE_P(
    EditField, EditFieldStart,
    ::testing::Values(StartCase{"Plain", "AB", ' ', 0, 1, "AB"},
                      StartCase{"LeadingBlanksStay", "  X", ' ', 0, 3, "  X"},
                      StartCase{"EmptyText", "", ' ', 0, 1, ""},
                      StartCase{"AllBlank", "    ", ' ', 0, 1, ""},
                      StartCase{"TrailingBlanksCut", "AB   ", ' ', 0, 1, "AB"},
                      StartCase{"TrailingZeroBytesCut", std::string("A\0B\0\0", 5), ' ', 0, 1,
                                std::string("A\0B", 3)},
                      StartCase{"LongerThanField", "ABCDEFGHIJKLMN", ' ', 0, 1, "ABCDEFGHIJ"},
                      StartCase{"GivenPosition", "AB", ' ', 4, 4, "AB"},
                      StartCase{"GivenPositionPastTheField", "AB", ' ', 11, 11, "AB"},
                      // A position off the field would let typing write outside it.
                      StartCase{"PositionFarPastTheFieldIsHeldJustPastIt", "AB", ' ', 500, 11,
                                "AB"},
                      StartCase{"NegativePositionIsHeldAtTheStart", "AB", ' ', -3, 1, "AB"},
                      StartCase{"FillCharsSkippedAtStartKeptInFront", "\xB0\xB0Z", 176, 0, 3,
                                "\xB0\xB0Z"},
                      StartCase{"FillCharsCutAtTheEnd", "AB\xB0\xB0", 176, 0, 1, "AB"}),
    CaseName());

// The first edit shows that an old error value is cleared, the second that an overlong field is
// shortened and reported as -1 while the edit still goes on.
TEST_F(EditFieldTest, ClearsTheErrorWordAndCutsALongFieldTo1022) {
  tk.ToolkitError = 7;
  script({kEnter});
  edit("A");
  EXPECT_EQ(tk.ToolkitError, 0);

  p.Row = 1;
  p.Column = 1;
  p.Length = 2000;
  // Starting at the last usable position makes X fill cell 1022 and move the cursor to 1023, so Y
  // is refused. X in the last cell also keeps trailing blanks from being trimmed, which lets the
  // result's size show the shortened length.
  p.Param4 = 1022;
  script({ch('X'), ch('Y'), kEnter});
  const std::string result = edit("A");
  EXPECT_EQ(tk.ToolkitError, -1);
  ASSERT_EQ(result.size(), 1022u);
  EXPECT_EQ(result.front(), 'A');
  EXPECT_EQ(result.back(), 'X');  // Y found no room
  EXPECT_EQ(p.Param4, 1023);
  // The redraw covers 1022 cells and not one more.
  const int lastCell = 1021 * 2;
  // A cell is a character byte followed by its attribute. From row 1, column 1, cell 1022 begins
  // at byte 2042; byte 2045 is the attribute of the next cell and must still be the screen's 0x07.
  EXPECT_EQ(m.video.mem[lastCell], 'X');
  EXPECT_EQ(m.video.mem[lastCell + 1], 0x1E);
  EXPECT_EQ(m.video.mem[lastCell + 3], 0x07);
}

// --- keys that end the edit -------------------------------------------------------------

struct EndCase {
  const char* name;
  Key key;
  // Nonzero param1 hands the cursor-moving keys to the caller instead of acting on them; nonzero
  // param2 does the same for Ctrl combinations. The expected shift is a sum: 1 for left Shift, 4
  // for Ctrl, 8 for Alt.
  int param1;
  int param2;
  int scan;
  int ascii;
  int shift;
};

class EditFieldEnd : public EditFieldTest, public ::testing::WithParamInterface<EndCase> {};

// The edit starts at position 2, so an ending key that also moved the cursor, such as Home going
// to 1, would show up in Param4.
TEST_P(EditFieldEnd, EndsWithTheKeyReportedAndTheTextUntouched) {
  const EndCase& c = GetParam();
  p.Param1 = static_cast<int16_t>(c.param1);
  p.Param2 = static_cast<int16_t>(c.param2);
  p.Param4 = 2;
  script({c.key});
  EXPECT_EQ(edit("ABC"), "ABC");
  EXPECT_EQ(p.ScanCode, c.scan);
  EXPECT_EQ(p.AsciiCode, c.ascii);
  EXPECT_EQ(p.ShiftState, c.shift);
  EXPECT_EQ(p.Param4, 2);
}

constexpr uint8_t kBothShifts = kFlagLeftShift | kFlagRightShift;

// The low byte 0xE0 on a grey key is only a mark, so 0x48E0 is reported as scan code 72 with
// character 0. Right Shift alone gives 0, and both Shifts give just the left one's 1. Ctrl with
// left Shift gives 4 + 1 = 5, while Ctrl with Alt gives 4 because Alt is not added there.
INSTANTIATE_TEST_SUITE_P(
    EditField, EditFieldEnd,
    ::testing::Values(
        EndCase{"Enter", kEnter, 0, 0, 28, 13, 0}, EndCase{"Escape", kEsc, 0, 0, 1, 27, 0},
        EndCase{"Up", kUp, 0, 0, 72, 0, 0}, EndCase{"Down", kDown, 0, 0, 80, 0, 0},
        EndCase{"PgUp", kPgUp, 0, 0, 73, 0, 0}, EndCase{"PgDn", kPgDn, 0, 0, 81, 0, 0},
        EndCase{"F1", kF1, 0, 0, 59, 0, 0}, EndCase{"F10", kF10, 0, 0, 68, 0, 0},
        EndCase{"GreyUpLosesItsMark", Key{0x48E0}, 0, 0, 72, 0, 0},
        EndCase{"ShiftTab", kShiftTab, 0, 0, 15, 0, 1},
        EndCase{"AltX", Key{0x2D00, kFlagAlt}, 0, 0, 45, 0, 8},
        EndCase{"KeypadFiveWithoutNumLock", Key{0x4C00}, 0, 0, 76, 0, 0},
        EndCase{"LeftShiftEnter", Key{0x1C0D, kFlagLeftShift}, 0, 0, 28, 13, 1},
        EndCase{"RightShiftEnterNotReported", Key{0x1C0D, kFlagRightShift}, 0, 0, 28, 13, 0},
        EndCase{"BothShiftsEnter", Key{0x1C0D, kBothShifts}, 0, 0, 28, 13, 1},
        EndCase{"AltEnter", Key{0x1C0D, kFlagAlt}, 0, 0, 28, 13, 8},
        EndCase{"HomeForTheCaller", kHome, 1, 0, 71, 0, 0},
        EndCase{"LeftForTheCaller", kLeft, 1, 0, 75, 0, 0},
        EndCase{"RightForTheCaller", kRight, 1, 0, 77, 0, 0},
        EndCase{"EndForTheCaller", kEnd, 1, 0, 79, 0, 0},
        EndCase{"CtrlLeftForTheCaller", kCtrlLeft, 1, 0, 115, 0, 4},
        EndCase{"CtrlCForTheCaller", kCtrlC, 0, 1, 46, 3, 4},
        EndCase{"CtrlBreakForTheCaller", kCtrlBreak, 0, 1, 0, 0, 4},
        EndCase{"CtrlLetterForTheCaller", kCtrlA, 0, 1, 30, 1, 4},
        // A Ctrl key taken for the caller ends before Alt is looked at.
        EndCase{"CtrlAltLeavesAltOut", Key{0x1E00, kFlagCtrl | kFlagAlt}, 0, 1, 30, 0, 4},
        EndCase{"CtrlShiftEnterForTheCaller", Key{0x1C0A, kFlagCtrl | kFlagLeftShift}, 0, 1, 28, 10,
                5}),
    CaseName());

// With Param2 at 0 none of these keys may end the edit, move the cursor or enter text. The final
// scan code of 28 proves that it was Enter that ended it.
TEST_F(EditFieldTest, IgnoresCtrlCCtrlBreakAndControlCharacters) {
  p.Param4 = 2;
  script({kCtrlC, kCtrlBreak, kCtrlA, Key{0x1C0A, kFlagCtrl}, Key{0x011A}, kEnter});
  EXPECT_EQ(edit("ABC"), "ABC");
  EXPECT_EQ(p.ScanCode, 28);
  EXPECT_EQ(p.Param4, 2);
}

// --- editing ----------------------------------------------------------------------------

struct EditCase {
  const char* name;
  std::string text;
  std::vector<Key> keys;  // Enter follows
  std::string result;
  int pos;
  // The members from here on have defaults, so a row names only what differs from an ordinary
  // overtype edit in a ten-cell field. Their order matters, since rows fill them by position.
  bool insert = false;
  int param4 = 0;
  int length = 10;
  int fill = ' ';
  int tabWidth = 8;
  int param1 = 0;
  int param3 = 0;
};

class EditFieldEdit : public EditFieldTest, public ::testing::WithParamInterface<EditCase> {};

// Enter is added here and not in the tables; a row whose own keys ended the edit would leave it
// unread and fail in edit().
TEST_P(EditFieldEdit, GivesTheEditedTextAndCursor) {
  const EditCase& c = GetParam();
  if (c.insert) startInInsertMode();
  p.Param4 = static_cast<int16_t>(c.param4);
  p.Length = static_cast<int16_t>(c.length);
  p.FillChar = static_cast<int16_t>(c.fill);
  p.TabWidth = static_cast<int16_t>(c.tabWidth);
  p.Param1 = static_cast<int16_t>(c.param1);
  p.Param3 = static_cast<int16_t>(c.param3);
  script(c.keys);
  script({kEnter});
  EXPECT_EQ(edit(c.text), c.result);
  EXPECT_EQ(p.ScanCode, 28);
  EXPECT_EQ(p.Param4, c.pos);
}

// Shortens the common rows; fill, tab width, Param1 and Param3 keep their defaults. Rows that need
// those spell out an EditCase.
EditCase typing(const char* name, std::string text, std::vector<Key> keys, std::string result,
                int pos, bool insert = false, int param4 = 0, int length = 10) {
  return EditCase{name, std::move(text), std::move(keys), std::move(result),
                  pos,  insert,          param4,          length};
}

// Typing writes at the cursor and advances it until the field is full. In a field of 5, End on
// "ABCD" goes to 5, X lands there and moves the cursor to 6, and Y is refused. The character byte
// decides what a keypad key means: 0x5230 types "0" although it shares its scan code with Ins.
// Likewise 0xE0 without a scan code is an ordinary character, not the grey-key mark.
INSTANTIATE_TEST_SUITE_P(
    EditFieldTyping, EditFieldEdit,
    ::testing::Values(
        typing("EndThenType", "AB", {kEnd, ch('C')}, "ABC", 4, false, 0, 5),
        typing("EndOnly", "AB", {kEnd}, "AB", 3, false, 0, 5),
        typing("OvertypeReplaces", "ABCDE", {ch('X')}, "XBCDE", 2),
        typing("InsertPushesRight", "ABCDE", {ch('X')}, "XABCDE", 2, true),
        typing("InsertIntoFullFieldDropsLast", "ABCDE", {ch('X')}, "XABCD", 2, true, 0, 5),
        typing("LastPositionThenRefused", "ABCD", {kEnd, ch('X'), ch('Y')}, "ABCDX", 6, false, 0,
               5),
        typing("RefusedPastTheFieldInInsertToo", "ABCDE", {ch('X')}, "ABCDE", 6, true, 6, 5),
        typing("HighCharacterAsIs", "AB", {Key{0x0082}, Key{0x00E0}}, "\x82\xE0", 3),
        typing("KeypadDigitWithNumLock", "", {Key{0x4C35, kFlagNumLock}}, "5", 2),
        typing("KeypadZeroIsNotIns", "AB", {Key{0x5230, kFlagNumLock}, ch('X')}, "0X", 3),
        typing("KeypadPointWithNumLock", "", {Key{0x532E, kFlagNumLock}}, ".", 2),
        typing("TypingIntoBlanksAfterEnd", "  X", {kEnd, ch('Y')}, "  XY", 5),
        typing("InsToggledOn", "ABC", {kIns, ch('X')}, "XABC", 2),
        typing("InsToggledOff", "ABC", {kIns, ch('X')}, "XBC", 2, true),
        typing("GreyInsToggles", "ABC", {Key{0x52E0}, ch('X')}, "XABC", 2)),
    CaseName());

// Right stops on the last position, but End on a full field goes one further, to 6 in a field of
// 5. Moving past the text makes the cells passed over real spaces: with fill 176, End on "AB"
// gives 3, two Rights give 5, and X makes "AB  X" with no fill character in the gap. On a field of
// blanks End leaves the cursor where it is.
INSTANTIATE_TEST_SUITE_P(
    EditFieldMoving, EditFieldEdit,
    ::testing::Values(typing("HomeFromTheMiddle", "ABCD", {kHome}, "ABCD", 1, false, 4),
                      typing("LeftStopsAtOne", "ABCD", {kLeft, kLeft, kLeft}, "ABCD", 1, false, 2),
                      typing("RightMoves", "ABCD", {kRight, kRight}, "ABCD", 3),
                      typing("RightStopsOnTheLastPosition", "ABCDE", {kRight}, "ABCDE", 5, false, 5,
                             5),
                      typing("RightStaysPastTheField", "ABCDE", {kRight}, "ABCDE", 6, false, 6, 5),
                      EditCase{"EndAndRightTurnFillIntoSpaces",
                               "AB",
                               {kEnd, kRight, kRight, ch('X')},
                               "AB  X",
                               6,
                               false,
                               0,
                               10,
                               176},
                      typing("EndOnEmptyFieldStays", "", {kEnd}, "", 1),
                      typing("EndOnBlanksStays", "   ", {kRight, kEnd}, "", 2),
                      typing("EndOnFullField", "ABCDE", {kEnd}, "ABCDE", 6, false, 0, 5),
                      typing("GreyHomeIsHome", "ABCD", {Key{0x47E0}}, "ABCD", 1, false, 3)),
    CaseName());

// Backspace removes the character before the cursor: at 3 in "ABC" it takes B and leaves the
// cursor at 2. From just past a full field it still works and takes the last character, while Del
// has nothing under the cursor there and changes nothing. Ctrl+End clears from the cursor's own
// cell on, so position 3 in "ABCDE" leaves "AB".
INSTANTIATE_TEST_SUITE_P(
    EditFieldDeleting, EditFieldEdit,
    ::testing::Values(typing("BackspaceAtOneDoesNothing", "AB", {kBackspace}, "AB", 1),
                      typing("BackspaceInTheMiddle", "ABC", {kBackspace}, "AC", 2, false, 3),
                      typing("BackspacePastTheField", "ABCDE", {kBackspace}, "ABCD", 5, false, 6,
                             5),
                      typing("DelAtOne", "ABC", {kDel}, "BC", 1),
                      typing("DelPastTheField", "ABCDE", {kDel}, "ABCDE", 6, false, 6, 5),
                      typing("GreyDel", "ABC", {Key{0x53E0}}, "AC", 2, false, 2),
                      typing("CtrlEndClearsToTheEnd", "ABCDE", {kCtrlEnd}, "AB", 3, false, 3),
                      typing("GreyCtrlEnd", "ABCDE", {Key{0x75E0, kFlagCtrl}}, "AB", 3, false, 3)),
    CaseName());

// "ABC DEF GH": words at 1..3, 5..7 and 9..10.
INSTANTIATE_TEST_SUITE_P(
    EditFieldWordMoves, EditFieldEdit,
    ::testing::Values(
        typing("RightToTheNextWord", "ABC DEF GH", {kCtrlRight}, "ABC DEF GH", 5),
        typing("RightTwice", "ABC DEF GH", {kCtrlRight, kCtrlRight}, "ABC DEF GH", 9),
        typing("RightStopsAtTheLastPosition", "ABC DEF GH", {kCtrlRight}, "ABC DEF GH", 10, false,
               9),
        typing("RightOnABlankDoesNothing", "ABC DEF GH", {kCtrlRight}, "ABC DEF GH", 4, false, 4),
        typing("RightPastTheFieldDoesNothing", "ABC DEF GH", {kCtrlRight}, "ABC DEF GH", 11, false,
               11),
        typing("RightStopsAfterTheFirstBlank", "AB  CD", {kCtrlRight}, "AB  CD", 4),
        typing("LeftToTheEndOfThePreviousWord", "ABC DEF GH", {kCtrlLeft}, "ABC DEF GH", 3, false,
               6),
        typing("LeftFromAWordStart", "ABC DEF GH", {kCtrlLeft}, "ABC DEF GH", 7, false, 9),
        typing("LeftRunsToOne", "ABC DEF GH", {kCtrlLeft}, "ABC DEF GH", 1, false, 3),
        typing("LeftAtOneStays", "ABC DEF GH", {kCtrlLeft}, "ABC DEF GH", 1, false, 1),
        typing("LeftFromPastTheField", "ABC DEF GH", {kCtrlLeft}, "ABC DEF GH", 10, false, 11),
        EditCase{"FillCharIsABlank",
                 "AB\xB0"
                 "CD",
                 {kCtrlRight},
                 "AB\xB0"
                 "CD",
                 4,
                 false,
                 0,
                 10,
                 176}),
    CaseName());

// TabWidth 8 and a field of 20 unless a case says otherwise.
EditCase tab(const char* name, std::string text, std::string result, int pos, bool insert,
             int param4, int tabWidth = 8, int length = 20) {
  return EditCase{name,   std::move(text), {kTab}, std::move(result), pos, insert,
                  param4, length,          ' ',    tabWidth};
}

// The two modes land on different columns. With width 8, insert pushes text right until the cursor
// is at 8, so from 1 it puts seven blanks before "ABC"; overtype only moves, to 9 and then 17, and
// stops just after shorter text. Characters pushed past the field are lost. If the stop itself
// lies outside the field, as with width 16 in a field of 10, the rest is blanked and the cursor
// stays put.
INSTANTIATE_TEST_SUITE_P(
    EditFieldTabs, EditFieldEdit,
    ::testing::Values(
        tab("InsertOpensTheGap", "ABC", "       ABC", 8, true, 1),
        tab("OvertypeStopsAfterTheText", "ABC", "ABC", 4, false, 1),
        tab("OvertypeJumpsToTheStop", "ABCDEFGHIJK", "ABCDEFGHIJK", 9, false, 1),
        tab("OvertypeFromAStopGoesToTheNext", "ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOPQRS", 17,
            false, 9),
        tab("InsertFromTheMiddle", "ABCDEFGHIJ", "AB     CDEFGHIJ", 8, true, 3),
        tab("InsertLosesWhatPassesTheEnd", "ABCDEFGHIJ", "ABC    DEF", 8, true, 4, 8, 10),
        tab("InsertWithNoRoomBlanksTheRest", "ABCDEFGHIJ", "ABCDE", 6, true, 6, 16, 10),
        tab("NarrowStops", "ABCDEFG", "ABCDEFG", 5, false, 2, 4),
        tab("PastTheTextDoesNothing", "ABC", "ABC", 5, false, 5),
        tab("PastTheFieldDoesNothing", "ABCDEFGHIJ", "ABCDEFGHIJ", 11, false, 11, 8, 10)),
    CaseName());

// Param3 lets control characters be typed as text, yet Backspace and Enter keep their editing
// meaning; Param1 gives away the moving keys but not Del or Ins. The literal "\x01" is split from
// "B" because B is a hex digit and would otherwise be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    EditFieldOptions, EditFieldEdit,
    ::testing::Values(
        EditCase{"ControlCharacterTypedWithParam3",
                 "AB",
                 {kCtrlA},
                 "\x01"
                 "B",
                 2,
                 false,
                 0,
                 10,
                 ' ',
                 8,
                 0,
                 1},
        EditCase{"BackspaceKeepsItsMeaningWithParam3",
                 "AB",
                 {kBackspace},
                 "B",
                 1,
                 false,
                 2,
                 10,
                 ' ',
                 8,
                 0,
                 1},
        EditCase{"EnterIsNotTypedWithParam3", "AB", {}, "AB", 1, false, 0, 10, ' ', 8, 0, 1},
        EditCase{"DelStillDeletesWithParam1", "ABC", {kDel}, "BC", 1, false, 0, 10, ' ', 8, 1},
        EditCase{"InsStillTogglesWithParam1",
                 "ABC",
                 {kIns, ch('X')},
                 "XABC",
                 2,
                 false,
                 0,
                 10,
                 ' ',
                 8,
                 1}),
    CaseName());

// --- beeps (the program keeps the sound off; switched on here to hear them) -------------

struct BeepCase {
  const char* name;
  Key key;
  int param4;
  int beeps;
};

// The field is exactly full, so position 5 is its last cell and position 6 is just past it.
class EditFieldBeep : public EditFieldTest, public ::testing::WithParamInterface<BeepCase> {};

TEST_P(EditFieldBeep, RefusedKeysBeep) {
  const BeepCase& c = GetParam();
  // Without this the tone list would stay empty and the expected counts could not be told from
  // silence.
  tk.soundOn = true;
  p.Length = 5;
  p.Param4 = static_cast<int16_t>(c.param4);
  script({c.key, kEnter});
  EXPECT_EQ(edit("ABCDE"), "ABCDE");
  EXPECT_EQ(beeps(), c.beeps);
}

// A refused key normally beeps once, but Right from past the field beeps twice. Backspace and Left
// at position 1 also do nothing, though without a sound.
INSTANTIATE_TEST_SUITE_P(EditField, EditFieldBeep,
                         ::testing::Values(BeepCase{"TypingPastTheField", ch('X'), 6, 1},
                                           BeepCase{"DelPastTheField", kDel, 6, 1},
                                           BeepCase{"RightOnTheLastPosition", kRight, 5, 1},
                                           BeepCase{"RightPastTheField", kRight, 6, 2},
                                           BeepCase{"TabPastTheField", kTab, 6, 1},
                                           BeepCase{"CtrlC", kCtrlC, 1, 1},
                                           BeepCase{"CtrlBreak", kCtrlBreak, 1, 1},
                                           BeepCase{"BackspaceAtOneIsSilent", kBackspace, 1, 0},
                                           BeepCase{"LeftAtOneIsSilent", kLeft, 1, 0}),
                         CaseName());

// --- the screen -------------------------------------------------------------------------

// `count` cells of one attribute, as screenAttrHex shows them.
std::string attrRun(const std::string& hex, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += hex;
  return out;
}

TEST_F(EditFieldTest, LeavesTheCallersFieldAloneUntilTheTextChanges) {
  // What the caller printed, in an attribute of its own.
  for (int i = 0; i < p.Length; ++i) {
    // videoOffset counts rows and columns from 0 while the parameters count from 1, hence the
    // subtractions.
    const int offset = videoOffset(m.video, p.Row - 1, p.Column - 1 + i);
    m.video.mem[static_cast<size_t>(offset)] = static_cast<uint8_t>('a' + i);
    m.video.mem[static_cast<size_t>(offset) + 1] = 0x70;
  }
  p.Param4 = 3;
  // Every key here moves the cursor or switches the mode without changing text, so nothing may be
  // drawn. From 3 the cursor goes to 1, 2 and 1 again; Ctrl+Right then passes "AB" and one blank
  // and ends at 4.
  script({kHome, kRight, kLeft, kCtrlRight, kIns, kEnter});
  EXPECT_EQ(edit("AB"), "AB");
  EXPECT_EQ(p.Param4, 4);
  EXPECT_EQ(fieldOnScreen(), "abcdefghij");
  EXPECT_EQ(screenAttrHex(m, p.Row, p.Column, p.Length), attrRun("70", p.Length));

  p.Param4 = 1;
  // A single deletion is enough to redraw all ten cells, so the caller's letters and attribute
  // vanish even beyond the new text.
  script({kDel, kEnter});
  edit("AB");
  EXPECT_EQ(fieldOnScreen(), "B         ");
  EXPECT_EQ(screenAttrHex(m, p.Row, p.Column, p.Length), attrRun("1E", p.Length));
}

// From column 75, six cells fit on row 3 and the other four wrap to columns 1 to 4 of row 4. The
// reads start one cell before the field and end one after it, so the 07 at each side shows that
// nothing outside was painted.
TEST_F(EditFieldTest, RedrawsTheWholeFieldAcrossTheEndOfTheRowWithFillCharacters) {
  p.Row = 3;
  p.Column = 75;
  p.Length = 10;
  p.FillChar = 176;
  p.TextAttr = 0x2F;
  script({ch('X'), kEnter});
  EXPECT_EQ(edit("AB"), "XB");
  EXPECT_EQ(screenText(m, 3, 74, 7), " XB░░░░");
  EXPECT_EQ(screenText(m, 4, 1, 5), "░░░░ ");
  EXPECT_EQ(screenAttrHex(m, 3, 74, 7), "072F2F2F2F2F2F");
  EXPECT_EQ(screenAttrHex(m, 4, 1, 5), "2F2F2F2F07");
}

TEST_F(EditFieldTest, CursorFollowsThePositionAndModeAndIsHiddenAfterwards) {
  struct Seen {
    int row, col, start, end;
  };
  // The callback runs in the middle of the edit, and its captures must live until edit() returns.
  // The cursor is recorded counting from 0, so row 5, column 70 appears as 4 and 69.
  std::vector<Seen> seen;
  auto look = [&](Machine& mm) {
    seen.push_back(
        {mm.video.cursorRow, mm.video.cursorCol, mm.video.cursorStart, mm.video.cursorEnd});
  };
  p.Row = 5;
  p.Column = 70;
  p.Length = 20;
  b.call(look);  // at the start: position 1, overtype
  script({kEnd, kIns});
  b.call(look);  // after "ABCDEFGHIJKL": position 13, insert
  script({kIns, kHome, kRight});
  b.call(look);  // position 2, overtype again
  script({kEnter});
  edit("ABCDEFGHIJKL");
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].row, 4);
  EXPECT_EQ(seen[0].col, 69);
  EXPECT_EQ(seen[0].start, 6);
  EXPECT_EQ(seen[0].end, 7);
  // Column 70 + 12 = 82 lies past the row: the cursor goes on to column 2 of the next.
  EXPECT_EQ(seen[1].row, 5);
  EXPECT_EQ(seen[1].col, 1);
  EXPECT_EQ(seen[1].start, 0);
  EXPECT_EQ(seen[1].end, 7);
  EXPECT_EQ(seen[2].row, 4);
  EXPECT_EQ(seen[2].col, 70);
  EXPECT_EQ(seen[2].start, 6);
  EXPECT_EQ(seen[2].end, 7);
  // After the edit the cursor must be invisible to the caller; the shape of either mode would
  // still show it.
  EXPECT_EQ(m.video.cursorStart, 0x16);
  EXPECT_EQ(m.video.cursorEnd, 0);
  EXPECT_FALSE(videoCursorVisible(m.video));
}

TEST_F(EditFieldTest, CursorJustPastAFieldEndingInTheLastColumnStaysOnItsRow) {
  p.Column = 71;
  p.Length = 10;
  // The start value -1 is no screen row, so the test fails if the callback does not run.
  int row = -1;
  script({kEnd});
  b.call([&](Machine& mm) { row = mm.video.cursorRow; });
  script({kEnter});
  edit("ABCDEFGHIJ");
  // Column 71 plus 10 is 81, one past the row. Unlike a cursor inside a wrapping field, this one
  // stays on the field's row, though the reported position is still 11.
  EXPECT_EQ(p.Param4, 11);
  EXPECT_EQ(row, p.Row - 1);
}

TEST_F(EditFieldTest, InsertModeStartsFromTheBiosToggle) {
  script({ch('X'), kEnter});
  EXPECT_EQ(edit("AB"), "XB");
  startInInsertMode();
  // The first edit left Param4 at 2. Without the reset the second X would go in after A and give
  // "AXB".
  p.Param4 = 0;
  script({ch('X'), kEnter});
  EXPECT_EQ(edit("AB"), "XAB");
}

}  // namespace
}  // namespace sslog
