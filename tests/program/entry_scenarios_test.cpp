// Contacts typed into the real entry form, the whole program running on the headless
// machine: the band prompt, dupes, refused checks and sections, moving between fields,
// multiplier numbers and their renumbering, and the screens the main loop's keys open (the
// section lists and the help) with their closing keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/multipliers.h"
#include "logger_fixture.h"
#include "platform/files.h"
#include "section_lists.h"
#include "toolkit/record_store.h"

namespace sslog {
namespace {

const std::string kLogging = "     Logging QSO *********** F1 = Validate Entry   ESC = Quit      ";
const std::string kBandPrompt =
    "                Enter Current Band  (10,15,20,40,80,160)            ";
const std::string kDupe = "   DUP !!!!!   DUP !!!!!!!    DUP !!!!!!!       F5 = View List      ";
const std::string kBadCheck =
    "     ********  Invalid CHECK # - Valid range is 1 -99 ******        ";
const std::string kBadSection =
    "        ********  INVALID Section   F7 = Valid Sections  *******    ";

// The tones of a run but the break question's own (1000 Hz), which the end of every
// scenario sounds.
std::vector<std::pair<int, int64_t>> refusalTones(const test::LoggerRig& rig) {
  std::vector<std::pair<int, int64_t>> tones = rig.b.tones;
  std::erase_if(tones, [](const auto& tone) { return tone.first == 1000; });
  return tones;
}

std::string messageRow(const Machine& m) { return screenText(m, 22, 7, 67); }
int cursorColumn(const Machine& m) { return m.video.cursorCol + 1; }

std::string readLog() {
  std::string data;
  EXPECT_TRUE(fileReadAll("ss.dat", data).ok());
  return data;
}

// A field of record n (1-based) of ss.dat: offset and width as the record lays them out.
std::string fileField(const std::string& log, int n, size_t offset, size_t width) {
  return log.substr(static_cast<size_t>(n - 1) * sizeof(ContactRecord) + offset, width);
}

std::string storedRecord(test::LoggerRig& rig, int n) {
  ContactRecord r = blankRecord();
  EXPECT_EQ(getContact(rig.lg.contest, n, r), 0);
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

std::string storedMultNumber(test::LoggerRig& rig, int n) {
  return storedRecord(rig, n).substr(offsetof(ContactRecord, multNumber), 2);
}

TEST(EntryScenarios, TheFirstFormAsksForTheBandBeforeTheCall) {
  test::LoggerRig rig;
  rig.utcDialogue();
  std::string first, after;
  int firstColumn = 0, afterColumn = 0;
  rig.b.call([&](Machine& m) {
    first = messageRow(m);
    firstColumn = cursorColumn(m);
  });
  rig.band("20");
  rig.b.call([&](Machine& m) {
    after = messageRow(m);
    afterColumn = cursorColumn(m);
  });
  rig.quit();
  const ProgramExit end = rig.run();
  ASSERT_FALSE(end.scriptEnded) << rig.screen();
  EXPECT_EQ(first, kBandPrompt.substr(0, 67));
  EXPECT_EQ(firstColumn, 2);
  EXPECT_EQ(after, kLogging);
  EXPECT_EQ(afterColumn, 46);
  EXPECT_EQ(rig.lg.contest.currentBand, "20");
}

TEST(EntryScenarios, AnF1OrAnotherKeyOnTheBandPromptAsksAgain) {
  test::LoggerRig rig;
  rig.utcDialogue();
  std::string shown;
  rig.fkey(1);
  rig.fkey(6);
  rig.enter();  // nothing typed
  rig.b.call([&](Machine& m) { shown = messageRow(m); });
  rig.band("20m");
  rig.quit();
  ASSERT_FALSE(rig.run().scriptEnded) << rig.screen();
  EXPECT_EQ(shown, kBandPrompt.substr(0, 67));
  EXPECT_EQ(rig.lg.contest.currentBand, "20m");
}

TEST(EntryScenarios, ADupeOnAnotherBandIsRefusedAndItsCallEmptied) {
  test::LoggerRig rig;
  rig.band("20");
  rig.fields({"w1aw", "12", "a", "72", "ct"});
  rig.fkey(1);
  rig.fkey(6);
  rig.band("40");
  rig.b.text("W1aw");
  rig.enter();
  std::string warned, again, callCells;
  int column = 0;
  rig.b.advance(900);  // the warning tone
  rig.b.call([&](Machine& m) { warned = messageRow(m); });
  rig.b.advance(1000);  // the hold after it
  rig.b.call([&](Machine& m) {
    again = messageRow(m);
    callCells = screenText(m, 19, 46, 10);
    column = cursorColumn(m);
  });
  rig.fields({"k1abc", "5", "b", "99", "ema"});
  rig.fkey(1);
  rig.quit();
  const ProgramExit end = rig.run();
  ASSERT_FALSE(end.scriptEnded) << rig.screen();
  EXPECT_EQ(warned, kDupe.substr(0, 67));
  EXPECT_EQ(again, kLogging);
  EXPECT_EQ(callCells, std::string(10, ' '));
  EXPECT_EQ(column, 46);
  ASSERT_EQ(refusalTones(rig).size(), 1u);
  EXPECT_EQ(refusalTones(rig)[0].first, 200);
  EXPECT_EQ(rig.lg.contest.qsoCount, 2);
  const std::string log = readLog();
  EXPECT_EQ(fileField(log, 2, 4, 10), "K1ABC     ");
  EXPECT_EQ(fileField(log, 2, 0, 4), "40  ");
}

struct FieldCase {
  const char* typed;
  bool accepted;
  const char* stored;  // the field in the record when accepted
};

// Leaves the check field with Enter and looks at what the form made of it.
class CheckField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(CheckField, IsRefusedWithMessage7UnlessItsValueIsFrom1To99) {
  const FieldCase& c = GetParam();
  test::LoggerRig rig;
  rig.band("20");
  rig.fields({"w1aw", "12", "", c.typed});
  rig.enter();
  std::string message, check;
  int column = 0;
  rig.b.advance(900);
  rig.b.call([&](Machine& m) {
    message = messageRow(m);
    column = cursorColumn(m);
    check = fieldText(rig.lg.record.check);
  });
  rig.quit();
  ASSERT_FALSE(rig.run().scriptEnded) << rig.screen();
  if (c.accepted) {
    EXPECT_EQ(message, kLogging);
    EXPECT_EQ(column, 66);  // on to the section
    EXPECT_EQ(check, c.stored);
    EXPECT_TRUE(refusalTones(rig).empty());
  } else {
    EXPECT_EQ(message, kBadCheck.substr(0, 67));
    EXPECT_EQ(column, 59);
    ASSERT_EQ(refusalTones(rig).size(), 1u);
    EXPECT_EQ(refusalTones(rig)[0].first, 200);
  }
}

const FieldCase kChecks[] = {
    {"0", false, ""},   {"AB", false, ""},  {"  ", false, ""},
    {"7", true, "7 "},  {"07", true, "07"}, {"99", true, "99"},
    {"5a", true, "5A"}, {"1", true, "1 "},  {"01", true, "01"},  // the lowest check itself
};
INSTANTIATE_TEST_SUITE_P(Checks, CheckField, ::testing::ValuesIn(kChecks));

// Enter held on a refused check, repeating 18 times a second for two seconds: the keys are
// worked on as they come, not one refusal tone's 0.82 s after another, and the repeats
// sound no more tones than the time has room for.
TEST(EntryScenarios, EnterHeldOnARefusedCheckNeitherLagsNorPilesUpTones) {
  test::LoggerRig rig;
  rig.band("20");
  rig.fields({"w1aw", "12", "", "0"});
  int64_t heldFrom = 0;
  rig.b.call([&](Machine&) { heldFrom = rig.b.elapsedMs(); });
  constexpr int kRepeats = 36;
  for (int i = 0; i < kRepeats; ++i) {
    rig.enter();
    rig.b.advance(55);
  }
  int column = 0;
  rig.b.call([&](Machine& m) { column = cursorColumn(m); });
  rig.quit();
  ASSERT_FALSE(rig.run().scriptEnded) << rig.screen();
  EXPECT_EQ(column, 59);  // still in the check
  // The two seconds held, the last refusal's whole tone and the break question's.
  EXPECT_LT(rig.b.elapsedMs() - heldFrom, kRepeats * 55 + 820 + 275 + 300);
  EXPECT_LE(refusalTones(rig).size(), static_cast<size_t>(1 + kRepeats * 55 / 820 + 1));
}

class SectionField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(SectionField, IsStoredUpperCaseWithoutBlanksOrRefusedWithMessage6) {
  const FieldCase& c = GetParam();
  test::LoggerRig rig;
  rig.band("20");
  rig.fields({"w1aw", "12", "", "72", c.typed});
  rig.enter();
  std::string message, section, cells;
  int column = 0;
  rig.b.advance(900);
  rig.b.call([&](Machine& m) {
    message = messageRow(m);
    column = cursorColumn(m);
    section = fieldText(rig.lg.record.section);
    cells = screenText(m, 19, 66, 3);
  });
  rig.quit();
  ASSERT_FALSE(rig.run().scriptEnded) << rig.screen();
  if (c.accepted) {
    EXPECT_EQ(message, kLogging);
    EXPECT_EQ(column, 46);  // round to the call: the band is not typed for a new contact
    EXPECT_EQ(section, c.stored);
  } else {
    EXPECT_EQ(message, kBadSection.substr(0, 67));
    EXPECT_EQ(column, 66);
    EXPECT_EQ(section, "   ");
    EXPECT_EQ(cells, "   ");
  }
}

const FieldCase kSections[] = {
    {"ct", true, "CT "},   {" mi", true, "MI "}, {"LA", true, "LA "}, {"lax", true, "LAX"},
    {"yu", true, "YU "},   {"M I", false, ""},   {"YK", false, ""},   {"", false, ""},
    {"LAXX", true, "LAX"},  // the field holds three characters: the fourth is not taken
};
INSTANTIATE_TEST_SUITE_P(Sections, SectionField, ::testing::ValuesIn(kSections));

TEST(EntryScenarios, AFunctionKeyOnARefusedCheckOrSectionDoesNotEndTheForm) {
  struct Case {
    const char* check;
    const char* section;
    int column;  // where the cursor stays
    const std::string& message;
  };
  const Case cases[] = {{"AB", nullptr, 59, kBadCheck}, {"72", "YK", 66, kBadSection}};
  for (const Case& c : cases) {
    test::LoggerRig rig;
    rig.band("20");
    rig.fields({"w1aw", "12", "", c.check});
    if (c.section != nullptr) {
      rig.enter();
      rig.b.text(c.section);
    }
    rig.fkey(1);
    std::string message;
    int column = 0;
    rig.b.advance(900);
    rig.b.call([&](Machine& m) {
      message = messageRow(m);
      column = cursorColumn(m);
    });
    rig.quit();
    ASSERT_FALSE(rig.run().scriptEnded) << rig.screen();
    EXPECT_EQ(message, c.message.substr(0, 67)) << c.check;
    EXPECT_EQ(column, c.column) << c.check;
    EXPECT_EQ(rig.lg.contest.qsoCount, 0) << c.check;
  }
}

TEST(EntryScenarios, F1OnAnIncompleteEntryLogsNothingAndKeepsTheEntry) {
  test::LoggerRig rig;
  rig.band("20");
  rig.fields({"w1aw", "12", "", "72"});
  rig.fkey(1);         // from the check field, valid, but no section
  rig.b.advance(900);  // the refusal's tone
  std::string row;
  int column = 0;
  rig.b.call([&](Machine& m) {
    row = screenText(m, 19, 28, 40);
    column = cursorColumn(m);
  });
  rig.quit();
  ASSERT_FALSE(rig.run().scriptEnded) << rig.screen();
  EXPECT_EQ(rig.lg.contest.qsoCount, 0);
  EXPECT_EQ(readLog(), "");
  EXPECT_EQ(row, "1    ║12   ║  A  ║W1AW      ║  72  ║    ");
  EXPECT_EQ(column, 66);  // in the section, the field still empty
}

// The two keys that go back a field: Shift+Enter, and Shift+Tab for the terminals that send
// Shift+Enter as a plain Enter.
struct BackKey {
  const char* name;
  void (test::LoggerRig::*press)();
};

void PrintTo(const BackKey& k, std::ostream* os) { *os << k.name; }

class BackAField : public ::testing::TestWithParam<BackKey> {};

TEST_P(BackAField, MovesBackStaysOnTheCallAndKeepsTheEntry) {
  test::LoggerRig rig;
  auto back = [&] { (rig.*GetParam().press)(); };
  rig.band("20");
  std::vector<int> columns;
  auto look = [&] { rig.b.call([&](Machine& m) { columns.push_back(cursorColumn(m)); }); };
  rig.fields({"w1aw", "12", ""});
  rig.enter();
  look();            // check
  rig.b.text("72");  // a check it can leave
  back();
  look();  // precedence
  rig.b.text("b");
  back();
  back();
  look();  // the call
  back();
  look();  // still the call
  for (int i = 0; i < 4; ++i) rig.enter();
  look();  // on to the section: the form never ended
  rig.b.text("ct");
  rig.fkey(1);
  rig.quit();
  ASSERT_FALSE(rig.run().scriptEnded) << rig.screen();
  EXPECT_EQ(columns, (std::vector<int>{59, 42, 46, 46, 66}));
  ASSERT_EQ(rig.lg.contest.qsoCount, 1);
  const std::string log = readLog();
  EXPECT_EQ(fileField(log, 1, offsetof(ContactRecord, call), 10), "W1AW      ");
  EXPECT_EQ(fileField(log, 1, offsetof(ContactRecord, hisNumber), 5), "12   ");
  EXPECT_EQ(fileField(log, 1, offsetof(ContactRecord, prec), 1), "B");
  EXPECT_EQ(fileField(log, 1, offsetof(ContactRecord, check), 2), "72");
  EXPECT_EQ(fileField(log, 1, offsetof(ContactRecord, section), 3), "CT ");
}

INSTANTIATE_TEST_SUITE_P(Keys, BackAField,
                         ::testing::Values(BackKey{"ShiftEnter", &test::LoggerRig::shiftEnter},
                                           BackKey{"ShiftTab", &test::LoggerRig::shiftTab}),
                         [](const ::testing::TestParamInfo<BackKey>& param) {
                           return std::string(param.param.name);
                         });

TEST(EntryScenarios, ACorrectionChecksNoDupeReachesTheBandAndKeepsWhatIsNotTyped) {
  test::LoggerRig rig;
  rig.band("20");
  rig.fields({"w1aw", "12", "", "72", "ct"});
  rig.fkey(1);
  rig.fields({"k1abc", "5", "b", "99", "ema"});
  rig.fkey(1);
  std::string before, untouched, bandColumn;
  rig.b.call([&](Machine&) { before = storedRecord(rig, 2); });
  // Enter through all six fields of the last contact, round to the call: nothing changes.
  rig.fkey(4);
  for (int i = 0; i < 6; ++i) rig.enter();
  rig.fkey(1);
  rig.b.call([&](Machine&) { untouched = storedRecord(rig, 2); });
  // Its call made the first contact's, and its band emptied, then typed again.
  rig.fkey(4);
  rig.b.text("W1AW ");
  for (int i = 0; i < 5; ++i) rig.enter();
  rig.b.call([&](Machine& m) { bandColumn = std::to_string(cursorColumn(m)); });
  for (int i = 0; i < 4; ++i) rig.del();
  rig.enter();  // an empty band is not taken
  rig.b.text("40");
  rig.fkey(1);
  rig.quit();
  ASSERT_FALSE(rig.run().scriptEnded) << rig.screen();
  EXPECT_EQ(untouched, before);
  EXPECT_EQ(bandColumn, "2");
  const std::string log = readLog();
  EXPECT_EQ(fileField(log, 2, offsetof(ContactRecord, call), 10), "W1AW      ");
  EXPECT_EQ(fileField(log, 2, offsetof(ContactRecord, band), 4), "40  ");
  EXPECT_EQ(fileField(log, 2, offsetof(ContactRecord, hisNumber), 5), "5    ");
  EXPECT_EQ(rig.lg.contest.qsoCount, 2);
  EXPECT_TRUE(refusalTones(rig).empty());
}

// Contacts in a row, each on the current band, ended with F1.
void logContacts(test::LoggerRig& rig, std::initializer_list<const char*> sections) {
  int n = 0;
  for (const char* section : sections) {
    const std::string call = "K" + std::to_string(++n) + "AA";
    rig.b.text(call);
    rig.enter();
    rig.fields({"1", "", "50", section});
    rig.fkey(1);
  }
}

TEST(EntryScenarios, MultipliersAreNumberedAndRenumberedAfterAListEditNotAfterF4) {
  test::LoggerRig rig;
  rig.band("20");
  logContacts(rig, {"CT", "EMA", "CT", "LA", "LAX", "ME", "NH", "RI", "VT", "WMA", "ENY"});
  int16_t logged = 0, afterF4 = 0, afterF5 = 0;
  std::string numberAfterF4;
  rig.b.call([&](Machine&) { logged = rig.lg.contest.multCount; });
  // F4: the last contact's section ENY becomes CT; the numbers wait.
  rig.fkey(4);
  for (int i = 0; i < 4; ++i) rig.enter();
  rig.b.text("CT");
  rig.del();
  rig.fkey(1);
  rig.b.call([&](Machine&) {
    afterF4 = rig.lg.contest.multCount;
    numberAfterF4 = storedMultNumber(rig, 11);
  });
  // F5 on contact 2, the only EMA: it becomes CT, and every later number moves down.
  rig.pickFromList(9);
  for (int i = 0; i < 4; ++i) rig.enter();
  rig.b.text("CT");
  rig.del();
  rig.fkey(1);
  rig.b.call([&](Machine&) { afterF5 = rig.lg.contest.multCount; });
  rig.quit();
  const ProgramExit end = rig.run();
  ASSERT_FALSE(end.scriptEnded) << rig.screen();
  EXPECT_EQ(logged, 10);
  EXPECT_EQ(afterF4, 10);
  EXPECT_EQ(numberAfterF4, "10");
  EXPECT_EQ(afterF5, 8);
  // The orderly end writes every record with its final number.
  const std::string log = readLog();
  ASSERT_EQ(log.size(), 11 * sizeof(ContactRecord));
  const char* numbers[] = {" 1", "  ", "  ", " 2", " 3", " 4", " 5", " 6", " 7", " 8", "  "};
  for (int n = 1; n <= 11; ++n) {
    EXPECT_EQ(fileField(log, n, offsetof(ContactRecord, multNumber), 2), numbers[n - 1])
        << "contact " << n;
  }
  EXPECT_EQ(fileField(log, 2, offsetof(ContactRecord, section), 3), "CT ");
  EXPECT_EQ(fileField(log, 11, offsetof(ContactRecord, section), 3), "CT ");
  EXPECT_EQ(contestScore(rig.lg.contest), 2 * 11 * 8);
}

TEST(EntryScenarios, TheTenthNewSectionIsNumbered10InTheFile) {
  test::LoggerRig rig;
  rig.band("80");
  logContacts(rig, {"CT", "EMA", "ME", "NH", "RI", "VT", "WMA", "ENY", "NLI", "NNJ"});
  rig.quit();
  ASSERT_FALSE(rig.run().scriptEnded) << rig.screen();
  const std::string log = readLog();
  EXPECT_EQ(fileField(log, 1, offsetof(ContactRecord, multNumber), 2), " 1");
  EXPECT_EQ(fileField(log, 9, offsetof(ContactRecord, multNumber), 2), " 9");
  EXPECT_EQ(fileField(log, 10, offsetof(ContactRecord, multNumber), 2), "10");
}

TEST(EntryScenarios, TheKeyThatClosesASectionScreenIsNotActedOn) {
  test::LoggerRig rig;
  rig.band("20");
  std::vector<std::string> rows;
  auto look = [&] { rig.b.call([&](Machine& m) { rows.push_back(screenText(m, 1, 1, 26)); }); };
  for (int key : {2, 3, 7}) {
    rig.fkey(key);
    look();
    rig.esc();  // would end the program if the main loop saw it
  }
  // F7 in the section field shows the list; the form then ends on F7, and the main loop
  // shows it once more.
  rig.fields({"w1aw", "12", "", "72", "ct"});
  rig.fkey(7);
  look();
  rig.esc();
  look();
  rig.esc();
  std::string message;
  rig.b.call([&](Machine& m) { message = messageRow(m); });
  rig.quit();
  const ProgramExit end = rig.run();
  ASSERT_FALSE(end.scriptEnded) << rig.screen();
  EXPECT_EQ(end.code, 0);
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[2], "║ Alberta               AB");
  EXPECT_EQ(rows[3], rows[2]);
  EXPECT_EQ(rows[4], rows[2]);
  EXPECT_EQ(message, kLogging);
  EXPECT_EQ(rig.lg.contest.qsoCount, 0);
}

TEST(EntryScenarios, F2ShowsTheWorkedSectionsAndF3TheOnesStillNeeded) {
  test::LoggerRig rig;
  rig.band("20");
  logContacts(rig, {"EMA", "CT", "ema"});
  std::vector<std::string> worked, needed;
  auto panel = [&rig](std::vector<std::string>& rows) {
    rig.b.call([&rows](Machine& m) {
      for (int row = 8; row <= 11; ++row) rows.push_back(screenText(m, row, 1, 80));
    });
  };
  rig.fkey(2);
  panel(worked);
  rig.esc();
  rig.fkey(3);
  panel(needed);
  rig.esc();
  rig.quit();
  ASSERT_FALSE(rig.run().scriptEnded) << rig.screen();
  const std::string blank(80, ' ');
  EXPECT_EQ(worked, (std::vector<std::string>{test::panelRow({"CT", "EMA"}), blank, blank, blank}));
  std::vector<std::string> missing;
  for (const std::string& s : test::kSectionsSorted) {
    if (s != "CT" && s != "EMA") missing.push_back(s);
  }
  ASSERT_EQ(missing.size(), 75u);
  std::vector<std::string> rows;
  for (size_t first = 0; first < missing.size(); first += 20) {
    const size_t last = std::min(first + 20, missing.size());
    rows.push_back(test::panelRow({missing.begin() + static_cast<std::ptrdiff_t>(first),
                                   missing.begin() + static_cast<std::ptrdiff_t>(last)}));
  }
  EXPECT_EQ(needed, rows);
}

// Two rows of the field-explanation picture and the help text's top row.
const std::string kFieldHelpRow8 =
    "        ↑               ↑             ↑            ↑           ↑ Maximum Records";
const std::string kFieldHelpRow11 =
    "Band Of Operation            │ His Contact #                         New Mult # ";
const std::string kHelpTextRow1 =
    "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~[ HELP ]~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~";

TEST(EntryScenarios, F8AndF9ShowTheFieldPictureThenTheHelpTextAndEscReturnsToLogging) {
  struct Page {
    std::string row1, row8, row11;
  };
  for (int key : {8, 9}) {
    SCOPED_TRACE(testing::Message() << "F" << key);
    test::LoggerRig rig;
    rig.band("20");
    std::string before, after, message;
    std::vector<Page> pages;
    size_t tonesAfter = 99;
    auto page = [&] {
      rig.b.call([&](Machine& m) {
        pages.push_back(
            {screenText(m, 1, 1, 80), screenText(m, 8, 1, 80), screenText(m, 11, 1, 80)});
      });
    };
    rig.b.call([&](Machine& m) { before = screenRowsText(m); });
    rig.fkey(key);
    page();
    rig.b.text("x");  // any key but ESC turns the page
    page();
    rig.enter();
    page();
    rig.esc();
    rig.b.call([&](Machine& m) {
      after = screenRowsText(m);
      message = messageRow(m);
      tonesAfter = rig.b.tones.size();
    });
    rig.quit();
    ASSERT_FALSE(rig.run().scriptEnded) << rig.screen();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].row8, kFieldHelpRow8);
    EXPECT_EQ(pages[0].row11, kFieldHelpRow11);
    EXPECT_EQ(pages[1].row1, kHelpTextRow1);
    EXPECT_EQ(pages[2].row8, kFieldHelpRow8);  // and round again
    EXPECT_EQ(pages[2].row11, kFieldHelpRow11);
    // Back to the logging screen as it was, and ESC asked nothing: no break question, no
    // tone of its own.
    EXPECT_EQ(message, kLogging);
    EXPECT_EQ(tonesAfter, 0u);
    EXPECT_EQ(rig.lg.contest.qsoCount, 0);
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(after, before);
  }
}

}  // namespace
}  // namespace sslog
