// A contact half typed is never lost: the keys that only look (F2, F3, F6..F10), the
// corrections (F4, F5) and the keys that do nothing in the form give it back where it was
// left, and F1 on an incomplete entry says which field is empty and waits there. After F10
// the message line says where the log sheet went. The whole program runs on the headless
// machine.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/contest_rules.h"
#include "logger_fixture.h"
#include "platform/files.h"
#include "temp_dir.h"

namespace sslog {
namespace {

namespace fs = std::filesystem;

const std::string kLogging = "     Logging QSO *********** F1 = Validate Entry   ESC = Quit      ";

std::string messageRow(const Machine& m) { return screenText(m, 22, 7, 67); }
int cursorColumn(const Machine& m) { return m.video.cursorCol + 1; }
int cursorRow(const Machine& m) { return m.video.cursorRow + 1; }

std::vector<std::pair<int, int64_t>> refusalTones(const test::LoggerRig& rig) {
  std::vector<std::pair<int, int64_t>> tones = rig.b.tones;
  std::erase_if(tones, [](const auto& tone) { return tone.first == 1000; });
  return tones;
}

std::string readLog() {
  std::string data;
  EXPECT_TRUE(fileReadAll("ss.dat", data).ok());
  return data;
}

std::string fileRecord(const std::string& log, int n) {
  const size_t at = static_cast<size_t>(n - 1) * sizeof(ContactRecord);
  return at < log.size() ? log.substr(at, sizeof(ContactRecord)) : std::string();
}

// What the entry row shows of the five typed fields.
struct Typed {
  std::string call, hisNumber, prec, check, section;
  bool operator==(const Typed&) const = default;
};

void PrintTo(const Typed& t, std::ostream* os) {
  *os << "[" << t.call << "|" << t.hisNumber << "|" << t.prec << "|" << t.check << "|" << t.section
      << "]";
}

Typed typedCells(const Machine& m) {
  return {screenText(m, 19, 46, 10), screenText(m, 19, 34, 5), screenText(m, 19, 42, 1),
          screenText(m, 19, 59, 2), screenText(m, 19, 66, 3)};
}

// The screen a key opens, and the way out of it back to the entry form.
struct LookingKey {
  const char* name;
  int fkey;
  std::function<void(test::LoggerRig&)> close;
  const char* band;        // the band the contact is logged on afterwards
  const char* firstCheck;  // the first contact's check after it: a correction is kept
};

void PrintTo(const LookingKey& k, std::ostream* os) { *os << k.name; }

// The first contact's check typed over in a correction, which F1 keeps.
void correctCheck(test::LoggerRig& r) {
  for (int i = 0; i < 3; ++i) r.enter();
  r.b.text("73");
  r.fkey(1);
}

// clang-format off
const LookingKey kLookingKeys[] = {
    {"F2", 2, [](test::LoggerRig& r) { r.esc(); }, "20  ", "99"},
    {"F3", 3, [](test::LoggerRig& r) { r.esc(); }, "20  ", "99"},
    {"F7", 7, [](test::LoggerRig& r) { r.esc(); }, "20  ", "99"},
    {"F8", 8, [](test::LoggerRig& r) { r.b.text("x"); r.esc(); }, "20  ", "99"},
    {"F9", 9, [](test::LoggerRig& r) { r.esc(); }, "20  ", "99"},
    {"F10", 10, [](test::LoggerRig&) {}, "20  ", "99"},
    {"F6Kept", 6, [](test::LoggerRig& r) { r.enter(); }, "20  ", "99"},  // an empty answer
    {"F6New", 6, [](test::LoggerRig& r) { r.b.text("40m"); r.enter(); }, "40m ", "99"},
    {"F4Aborted", 4, [](test::LoggerRig& r) { r.b.text("XX9XX"); r.esc(); }, "20  ", "99"},
    {"F4Kept", 4, correctCheck, "20  ", "73"},
    {"F5Aborted", 5, [](test::LoggerRig& r) { r.esc(); }, "20  ", "99"},
    {"F5Kept", 5, [](test::LoggerRig& r) { r.enter(); correctCheck(r); }, "20  ", "73"},
};
// clang-format on

class LookingKeyKeepsTheEntry : public ::testing::TestWithParam<LookingKey> {};

// One contact logged (so that F4 and F5 have one to correct), a second typed up to its
// check, the key, its screen closed: the form is back with what was typed, the cursor in
// the check, and F1 then logs it as typed.
TEST_P(LookingKeyKeepsTheEntry, TheFormComesBackWithWhatWasTypedAndTheCursorInItsField) {
  const LookingKey& k = GetParam();
  test::LoggerRig rig;
  rig.band("20");
  rig.fields({"k1abc", "5", "b", "99", "ema"});
  rig.fkey(1);
  rig.fields({"w1aw", "12", "q", "7"});
  rig.fkey(k.fkey);
  k.close(rig);
  Typed before;
  int column = 0, row = 0;
  std::string message;
  rig.b.call([&](Machine& m) {
    before = typedCells(m);
    column = cursorColumn(m);
    row = cursorRow(m);
    message = messageRow(m);
  });
  rig.enter();
  rig.b.text("ct");
  rig.fkey(1);
  rig.quit();
  ASSERT_FALSE(rig.run().scriptEnded) << rig.screen();
  EXPECT_EQ(before, (Typed{"W1AW      ", "12   ", "Q", "7 ", "   "}));
  EXPECT_EQ(row, 19);
  EXPECT_EQ(column, 59);
  // After F10 the line says where the sheet went, until a field is left.
  if (k.fkey != 10) {
    EXPECT_EQ(message, kLogging);
  }
  ASSERT_EQ(rig.lg.contest.qsoCount, 2);
  const std::string log = readLog();
  EXPECT_EQ(fileRecord(log, 1).substr(0, 25),
            std::string("20  K1ABC     5    B") + k.firstCheck + "EMA");
  EXPECT_EQ(fileRecord(log, 2).substr(0, 25), std::string(k.band) + "W1AW      12   Q7 CT ");
  EXPECT_TRUE(refusalTones(rig).empty());
}

// The same keys from a check or a section not typed yet, or typed wrong: no refusal, the
// form comes back with the field as it was left, and the field's test comes when it is
// left again, so nothing wrong is logged.
TEST_P(LookingKeyKeepsTheEntry, FromACheckOrSectionNotYetRightTheKeyIsNotRefused) {
  const LookingKey& k = GetParam();
  struct Left {
    std::vector<const char*> typed;  // field by field; the last one stands in the field left
    int column;
    Typed shown;
  };
  const Left lefts[] = {
      {{"w1aw", "12", "q", ""}, 59, {"W1AW      ", "12   ", "Q", "  ", "   "}},
      {{"w1aw", "12", "q", "0"}, 59, {"W1AW      ", "12   ", "Q", "0 ", "   "}},
      {{"w1aw", "12", "q", "7", ""}, 66, {"W1AW      ", "12   ", "Q", "7 ", "   "}},
      {{"w1aw", "12", "q", "7", "zz"}, 66, {"W1AW      ", "12   ", "Q", "7 ", "ZZ "}},
  };
  for (const Left& left : lefts) {
    // F7 in the section field shows the list in place and tests the section after it, as
    // it always has: the operator looks a section up there to type it.
    if (k.fkey == 7 && left.column == 66) continue;
    SCOPED_TRACE(std::string(left.column == 59 ? "check " : "section ") + left.typed.back());
    test::TempDir folder;  // a contest of its own
    test::LoggerRig rig;
    rig.band("20");
    rig.fields({"k1abc", "5", "b", "99", "ema"});
    rig.fkey(1);
    for (size_t i = 0; i < left.typed.size(); ++i) {
      if (i > 0) rig.enter();
      rig.b.text(left.typed[i]);
    }
    rig.fkey(k.fkey);
    k.close(rig);
    Typed shown;
    int column = 0;
    size_t tones = 0;
    rig.b.call([&](Machine& m) {
      shown = typedCells(m);
      column = cursorColumn(m);
      tones = refusalTones(rig).size();
    });
    // What is still wrong is refused when the field is left: the check, then the section.
    if (left.column == 59) {
      rig.enter();
      rig.b.text("7");
      rig.enter();
    }
    rig.enter();
    rig.b.text("ct");
    rig.fkey(1);
    rig.quit();
    ASSERT_FALSE(rig.run().scriptEnded) << rig.screen();
    EXPECT_EQ(shown, left.shown);
    EXPECT_EQ(column, left.column);
    EXPECT_EQ(tones, 0u);
    ASSERT_EQ(rig.lg.contest.qsoCount, 2);
    EXPECT_EQ(fileRecord(readLog(), 2).substr(0, 25),
              std::string(k.band) + "W1AW      12   Q7 CT ");
  }
}

// Under today's rules the precedence is tested as the check is: a wrong one left with the
// key comes back as typed, unrefused, and is refused when the field is left with Enter.
TEST_P(LookingKeyKeepsTheEntry, FromAPrecedenceTodaysRulesDoNotTakeTheKeyIsNotRefused) {
  const LookingKey& k = GetParam();
  test::LoggerRig rig;
  rig.lg.rules = ContestRules::Current;
  rig.band("20");
  rig.fields({"k1abc", "5", "b", "99", "ema"});
  rig.fkey(1);
  rig.fields({"w1aw", "12", "x"});
  rig.fkey(k.fkey);
  k.close(rig);
  Typed shown;
  int column = 0;
  size_t tones = 0;
  rig.b.call([&](Machine& m) {
    shown = typedCells(m);
    column = cursorColumn(m);
    tones = refusalTones(rig).size();
  });
  rig.enter();  // refused now: the field is emptied for the next try
  rig.b.advance(900);
  rig.fields({"q", "7", "ct"});
  rig.fkey(1);
  rig.quit();
  ASSERT_FALSE(rig.run().scriptEnded) << rig.screen();
  EXPECT_EQ(shown, (Typed{"W1AW      ", "12   ", "X", "  ", "   "}));
  EXPECT_EQ(column, 42);
  EXPECT_EQ(tones, 0u);
  ASSERT_EQ(rig.lg.contest.qsoCount, 2);
  EXPECT_EQ(fileRecord(readLog(), 2).substr(0, 25), std::string(k.band) + "W1AW      12   Q7 CT ");
}

INSTANTIATE_TEST_SUITE_P(Keys, LookingKeyKeepsTheEntry, ::testing::ValuesIn(kLookingKeys),
                         [](const ::testing::TestParamInfo<LookingKey>& param) {
                           return std::string(param.param.name);
                         });

// F1 names the first field in the form's order that is empty and puts the cursor there.
struct EmptyField {
  const char* name;
  std::function<void(test::LoggerRig&)> type;  // what is typed before F1
  const char* message;
  int column;
  Typed shown;  // the entry row after the refusal
};

void PrintTo(const EmptyField& e, std::ostream* os) { *os << e.name; }

// clang-format off
const EmptyField kEmptyFields[] = {
    {"Call", [](test::LoggerRig&) {},
     "     ********  Incomplete QSO - CALL is empty  ********             ", 46,
     {"          ", "     ", " ", "  ", "   "}},
    {"HisNumber", [](test::LoggerRig& r) { r.b.text("w1aw"); },
     "     ********  Incomplete QSO - His# is empty  ********             ", 34,
     {"W1AW      ", "     ", " ", "  ", "   "}},
    {"HisNumberAfterTheRest", [](test::LoggerRig& r) { r.fields({"w1aw", "", "", "72", "ct"}); },
     "     ********  Incomplete QSO - His# is empty  ********             ", 34,
     {"W1AW      ", "     ", "A", "72", "CT "}},
    {"Prec", [](test::LoggerRig& r) { r.fields({"w1aw", "12", ""}); r.del(); r.enter();
                                      r.fields({"72", "ct"}); },
     "     ********  Incomplete QSO - PREC is empty  ********             ", 42,
     {"W1AW      ", "12   ", "A", "72", "CT "}},  // A offered again, as for every blank one
    {"Check", [](test::LoggerRig& r) { r.fields({"w1aw", "12", "b"}); },
     "     ********  Incomplete QSO - Check is empty  ********            ", 59,
     {"W1AW      ", "12   ", "B", "  ", "   "}},
    {"Section", [](test::LoggerRig& r) { r.fields({"w1aw", "12", "b", "72"}); },
     "     ********  Incomplete QSO - Section is empty  ********          ", 66,
     {"W1AW      ", "12   ", "B", "72", "   "}},
};
// clang-format on

class F1OnAnEmptyField : public ::testing::TestWithParam<EmptyField> {};

TEST_P(F1OnAnEmptyField, SoundsTheToneNamesTheFieldAndPutsTheCursorThere) {
  const EmptyField& e = GetParam();
  test::LoggerRig rig;
  rig.band("20");
  e.type(rig);
  rig.fkey(1);
  rig.b.advance(900);  // the tone
  std::string message;
  Typed shown;
  int column = 0;
  size_t tones = 0;
  rig.b.call([&](Machine& m) {
    message = messageRow(m);
    shown = typedCells(m);
    column = cursorColumn(m);
    tones = refusalTones(rig).size();
  });
  rig.quit();
  ASSERT_FALSE(rig.run().scriptEnded) << rig.screen();
  EXPECT_EQ(message, std::string(e.message).substr(0, 67));
  EXPECT_EQ(shown, e.shown);
  EXPECT_EQ(column, e.column);
  ASSERT_EQ(tones, 1u);
  EXPECT_EQ(refusalTones(rig)[0], (std::pair<int, int64_t>{200, 823}));
  EXPECT_EQ(rig.lg.contest.qsoCount, 0);
  EXPECT_EQ(readLog(), "");
}

INSTANTIATE_TEST_SUITE_P(Fields, F1OnAnEmptyField, ::testing::ValuesIn(kEmptyFields),
                         [](const ::testing::TestParamInfo<EmptyField>& param) {
                           return std::string(param.param.name);
                         });

// The field named is filled and left: the form's own message is back, and F1 logs it.
// The keys that end a field but do nothing in the form (Up, Down, PgUp, PgDn)
// leave the contact as it was, in every field, an empty check among them: a key pressed by
// mistake loses nothing and sounds nothing.
TEST(KeptEntry, AKeyThatDoesNothingHereLeavesTheContactAsItWas) {
  struct Key {
    const char* name;
    uint16_t word;
  };
  const Key keys[] = {{"Up", keyWord(72, 0)},
                      {"Down", keyWord(80, 0)},
                      {"PgUp", keyWord(73, 0)},
                      {"PgDn", keyWord(81, 0)}};
  for (const Key& key : keys) {
    SCOPED_TRACE(key.name);
    test::TempDir folder;  // a contest of its own
    test::LoggerRig rig;
    rig.band("20");
    rig.fields({"w1aw", "12", "q", ""});
    rig.b.key(key.word);
    Typed shown;
    int column = 0;
    rig.b.call([&](Machine& m) {
      shown = typedCells(m);
      column = cursorColumn(m);
    });
    rig.b.text("7");
    rig.b.key(key.word);  // from a check typed in
    rig.enter();
    rig.b.text("ct");
    rig.fkey(1);
    rig.quit();
    ASSERT_FALSE(rig.run().scriptEnded) << rig.screen();
    EXPECT_EQ(shown, (Typed{"W1AW      ", "12   ", "Q", "  ", "   "}));
    EXPECT_EQ(column, 59);
    EXPECT_TRUE(refusalTones(rig).empty());
    ASSERT_EQ(rig.lg.contest.qsoCount, 1);
    EXPECT_EQ(fileRecord(readLog(), 1).substr(0, 25), "20  W1AW      12   Q7 CT ");
  }
}

TEST(KeptEntry, TheRefusalGivesWayToTheFormsMessageOnceTheFieldIsLeft) {
  test::LoggerRig rig;
  rig.band("20");
  rig.b.text("w1aw");
  rig.fkey(1);
  rig.b.advance(900);
  std::string refused, after;
  rig.b.call([&](Machine& m) { refused = messageRow(m); });
  rig.b.text("12");
  rig.enter();
  rig.b.call([&](Machine& m) { after = messageRow(m); });
  rig.fields({"", "72", "ct"});
  rig.fkey(1);
  rig.quit();
  ASSERT_FALSE(rig.run().scriptEnded) << rig.screen();
  EXPECT_NE(refused, kLogging);
  EXPECT_EQ(after, kLogging);
  ASSERT_EQ(rig.lg.contest.qsoCount, 1);
  EXPECT_EQ(fileRecord(readLog(), 1).substr(0, 25), "20  W1AW      12   A72CT ");
}

// The operator's case: a needed section looked up while the station waits, and F1 before
// the check was typed.
TEST(KeptEntry, AHalfTypedContactOutlastsF3AndF1NamesTheEmptyCheck) {
  test::LoggerRig rig;
  rig.band("20");
  rig.fields({"w1aw", "12", "b"});
  rig.fkey(3);
  std::string f3Row;
  rig.b.call([&](Machine& m) { f3Row = screenText(m, 8, 1, 4); });
  rig.esc();
  Typed afterF3;
  int afterF3Column = 0;
  rig.b.call([&](Machine& m) {
    afterF3 = typedCells(m);
    afterF3Column = cursorColumn(m);
  });
  rig.fkey(1);  // in the precedence: the check is empty
  rig.b.advance(900);
  std::string refused;
  int refusedColumn = 0;
  rig.b.call([&](Machine& m) {
    refused = messageRow(m);
    refusedColumn = cursorColumn(m);
  });
  rig.b.text("72");
  rig.enter();
  rig.b.text("ct");
  rig.fkey(1);
  rig.quit();
  ASSERT_FALSE(rig.run().scriptEnded) << rig.screen();
  EXPECT_EQ(f3Row, "AB  ");  // the needed sections were on screen
  EXPECT_EQ(afterF3, (Typed{"W1AW      ", "12   ", "B", "  ", "   "}));
  EXPECT_EQ(afterF3Column, 42);
  EXPECT_EQ(refused, "     ********  Incomplete QSO - Check is empty  ********           ");
  EXPECT_EQ(refusedColumn, 59);
  ASSERT_EQ(rig.lg.contest.qsoCount, 1);
  EXPECT_EQ(fileRecord(readLog(), 1).substr(0, 25), "20  W1AW      12   B72CT ");
}

// Where the sheet went, as the message line can show it: the whole path when it fits in
// the box, else its end.
TEST(KeptEntry, AfterF10TheMessageLineSaysWhereTheLogSheetWasWritten) {
  const fs::path home = fs::current_path();
  const fs::path deep = home / std::string(40, 'd') / "contest";
  fs::create_directories(deep);
  for (const fs::path& folder : {home, deep}) {
    SCOPED_TRACE(folder.string());
    fs::current_path(folder);
    test::LoggerRig rig;
    rig.band("20");
    rig.fkey(10);
    std::string message;
    rig.b.call([&](Machine& m) { message = screenText(m, 22, 7, 68); });
    rig.quit();
    const ProgramExit end = rig.run();
    fs::current_path(home);
    ASSERT_FALSE(end.scriptEnded) << rig.screen();
    ASSERT_TRUE(fs::exists(folder / "sweeps.txt"));
    const std::string full = (folder / "sweeps.txt").string();
    const std::string said = "Log Sheet written to ";
    const size_t from = message.find_first_not_of(' ');
    const size_t to = message.find_last_not_of(' ');
    ASSERT_NE(from, std::string::npos) << message;
    ASSERT_GE(from, 1u);  // a blank at each end of the box, as every message has
    ASSERT_LE(to, 66u);
    const std::string text = message.substr(from, to - from + 1);
    ASSERT_EQ(text.substr(0, said.size()), said) << message;
    const std::string path = text.substr(said.size());
    if (said.size() + full.size() <= 66) {
      EXPECT_EQ(path, full);
    } else {
      ASSERT_EQ(path.substr(0, 3), "...") << path;
      EXPECT_EQ(text.size(), 66u);
      EXPECT_EQ(full.substr(full.size() - (path.size() - 3)), path.substr(3));
    }
  }
}

}  // namespace
}  // namespace sslog
