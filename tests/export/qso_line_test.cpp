// The quick QSO line against the line written field by field: every record the quick
// way takes must give the same bytes, and the ones it cannot take must go the long way.
#include "export/qso_line.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "export/export_log.h"
#include "export_fixture.h"

namespace sslog::test {
namespace {

StationSettings station() {
  StationSettings s;
  s.call = "W1XYZ";
  s.check = "07";
  s.section = "CT";
  s.precedence = "A";
  s.mode = "CW";
  return s;
}

// One line at a time into a buffer with the room the export gives it, under the rules of
// a log.
struct Lines {
  explicit Lines(ContestRules rules = ContestRules::Original) : log(rules) {}
  ExportLog log;
  StationSettings s = station();
  QsoPieces pieces = qsoPieces(s);
  FieldCache cache{log.checks, false};
  SerialText serial;
  std::vector<char> room = std::vector<char>(qsoLineRoom(pieces));

  std::string fieldLine(int32_t n, const ContactRecord& r) {
    std::string error;
    char* end = writeFieldLine(n, r, cache, pieces, room.data(), error);
    EXPECT_EQ(error, "");
    return end == nullptr ? std::string() : std::string(room.data(), end);
  }
  // The error of a line that cannot be written.
  std::string refusal(int32_t n, const ContactRecord& r) {
    std::string error;
    EXPECT_EQ(writeFieldLine(n, r, cache, pieces, room.data(), error), nullptr);
    return error;
  }
  bool takesQuickWay(int32_t n, const ContactRecord& r) const {
    return readsAsLast(r, cache) && fitsQuickLine(pieces, n, r) &&
           takesExchangeQuickly(log.checks, r);
  }
  std::string quickLine(int32_t n, const ContactRecord& r) {
    return {room.data(), writeQuickLine(n, r, pieces, serial, room.data())};
  }
};

struct Shape {
  const char* name;
  Contact contact;
  bool quick;
};

// Each after a contact of the same band and date, so that only its own fields decide.
// clang-format off
const Shape kShapes[] = {
    {"Usual", {"20", "11-06-94", "0115", "", "4444", "A", "K9ZO", "69", "IL", ""}, true},
    {"TenLetterCall", {"20", "11-06-94", "2359", "", "1", "B", "KH6ABCDEFG", "09", "PAC", ""}, true},
    {"BlankInsideCall", {"20", "11-06-94", "0000", "", "22", "Q", "K1 AB", "99", "OH", ""}, true},
    {"OneLetterSection", {"20", "11-06-94", "0115", "", "4", "A", "K9ZO", "69", "X", ""}, true},
    {"BlankInsideNumber", {"20", "11-06-94", "0115", "", "1 2", "A", "K9ZO", "69", "IL", ""}, true},
    {"BlankBeforeCall", {"20", "11-06-94", "0115", "", "4444", "A", " K9ZO", "69", "IL", ""}, false},
    {"FiveDigitNumber", {"20", "11-06-94", "0115", "", "12345", "A", "K9ZO", "69", "IL", ""}, false},
    {"BlankBeforeNumber", {"20", "11-06-94", "0115", "", " 44", "A", "K9ZO", "69", "IL", ""}, false},
    {"BlankBeforeSection", {"20", "11-06-94", "0115", "", "44", "A", "K9ZO", "69", " IL", ""}, false},
    {"OneDigitCheck", {"20", "11-06-94", "0115", "", "44", "A", "K9ZO", "7", "IL", ""}, false},
    {"OtherBand", {"40", "11-06-94", "0115", "", "44", "A", "K9ZO", "69", "IL", ""}, false},
    {"BandWithMetres", {"20m", "11-06-94", "0115", "", "44", "A", "K9ZO", "69", "IL", ""}, false},
    {"OtherDate", {"20", "11-07-94", "0115", "", "44", "A", "K9ZO", "69", "IL", ""}, false},
    // A 1990 section the sponsor no longer takes is the log's own: written the quick way.
    {"SectionNoLongerTaken", {"20", "11-06-94", "0115", "", "44", "A", "K9ZO", "69", "ON", ""}, true},
    {"SectionNoLongerTakenSmall", {"20", "11-06-94", "0115", "", "44", "A", "K9ZO", "69", "yU", ""}, true},
};
// clang-format on

// Contacts the export cannot write: never the quick way, and the long way names them.
struct RefusedShape {
  const char* name;
  Contact contact;
  const char* error;
};

// clang-format off
const RefusedShape kRefusedShapes[] = {
    {"BlankCall", {"20", "11-06-94", "0115", "", "4444", "A", "", "69", "IL", ""},
     "contact 10: the call is blank\n"},
    {"NoNumber", {"20", "11-06-94", "0115", "", "", "A", "K9ZO", "69", "IL", ""},
     "contact 10: his number is blank\n"},
    {"NoPrecedence", {"20", "11-06-94", "0115", "", "333", "", "K9ZO", "01", "IL", ""},
     "contact 10: the precedence is blank\n"},
    {"NoSection", {"20", "11-06-94", "0115", "", "333", "A", "K9ZO", "01", "", ""},
     "contact 10: the section is blank\n"},
    {"TabInTheCall", {"20", "11-06-94", "0115", "", "333", "A", "K9\tZO", "01", "IL", ""},
     "contact 10: the call 'K9\\x09ZO' is not printable ASCII\n"},
    {"DeleteAfterTheSection", {"20", "11-06-94", "0115", "", "333", "A", "K9ZO", "01", "IL\x7f", ""},
     "contact 10: the section 'IL\\x7F' is not printable ASCII\n"},
};
// clang-format on

class RefusedLine : public ::testing::TestWithParam<RefusedShape> {};

TEST_P(RefusedLine, IsNeverQuickAndIsNamed) {
  Lines lines;
  lines.fieldLine(9, contactRecord(kShapes[0].contact, 9));
  const ContactRecord r = contactRecord(GetParam().contact, 10);
  EXPECT_FALSE(lines.takesQuickWay(10, r));
  EXPECT_EQ(lines.refusal(10, r), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RefusedLine, ::testing::ValuesIn(kRefusedShapes),
                         [](const auto& p) { return std::string(p.param.name); });

// Whatever byte of the call, his number, the precedence, the check or the section is one
// a text may not hold, the quick way, which copies those fields whole, does not take the
// contact, and the long way refuses it. Every byte of them is tried, with the bytes at
// the edges of the printable ones.
TEST(QuickLine, ABadByteAnywhereInTheExchangeIsRefused) {
  Lines lines;
  const ContactRecord usual = contactRecord(kShapes[0].contact, 9);
  lines.fieldLine(9, usual);
  ASSERT_TRUE(lines.takesQuickWay(10, usual));
  for (size_t at = offsetof(ContactRecord, call); at < offsetof(ContactRecord, myNumber); ++at) {
    for (const char bad : {'\x00', '\x01', '\x1f', '\x7f', '\x80', '\xff'}) {
      ContactRecord r = usual;
      reinterpret_cast<char*>(&r)[at] = bad;
      EXPECT_FALSE(lines.takesQuickWay(10, r)) << "byte " << at << " " << int{bad};
      EXPECT_NE(lines.refusal(10, r), "") << "byte " << at << " " << int{bad};
    }
    // And a printable byte there keeps the line as the long way makes it.
    for (const char good : {' ', '~'}) {
      ContactRecord r = usual;
      reinterpret_cast<char*>(&r)[at] = good;
      std::string error;
      char* end = writeFieldLine(10, r, lines.cache, lines.pieces, lines.room.data(), error);
      if (lines.takesQuickWay(10, r)) {
        ASSERT_NE(end, nullptr) << "byte " << at;
        const std::string line(lines.room.data(), end);
        EXPECT_EQ(lines.quickLine(10, r), line) << "byte " << at;
      }
    }
  }
}

// Under today's rules the quick way takes only their sections; one they do not have goes
// the long way and is refused, a precedence of theirs alone is taken.
TEST(QuickLine, UnderTodaysRulesOnlyTheirSectionsAndPrecedences) {
  Lines lines(ContestRules::Current);
  lines.fieldLine(9, contactRecord(kShapes[0].contact, 9));
  struct Case {
    const char* section;
    const char* prec;
    const char* error;  // "" = written, the quick way
  };
  const Case cases[] = {
      {"ONN", "U", ""},
      {"GH", "S", ""},
      {"IL", "q", ""},
      {"ON", "A",
       "contact 10: the section 'ON' is not one of the logger's sections (F7 lists them)\n"},
      {"ZZZ", "A",
       "contact 10: the section 'ZZZ' is not one of the logger's sections (F7 lists them)\n"},
      {"IL", "X", "contact 10: the precedence 'X' is not one of Q, A, B, U, M, S\n"},
  };
  for (const Case& c : cases) {
    Contact contact = kShapes[0].contact;
    contact.section = c.section;
    contact.prec = c.prec;
    const ContactRecord r = contactRecord(contact, 10);
    EXPECT_EQ(lines.takesQuickWay(10, r), *c.error == '\0') << c.section << " " << c.prec;
    if (*c.error != '\0') {
      EXPECT_EQ(lines.refusal(10, r), c.error);
    }
  }
}

class QuickLine : public ::testing::TestWithParam<Shape> {};

TEST_P(QuickLine, IsTheFieldByFieldLineOrIsNotTaken) {
  Lines lines;
  const ContactRecord before =
      contactRecord({"20", "11-06-94", "0100", "", "1", "A", "W1AW", "07", "CT", ""}, 9);
  lines.fieldLine(9, before);
  const ContactRecord r = contactRecord(GetParam().contact, 10);
  ASSERT_EQ(lines.takesQuickWay(10, r), GetParam().quick);
  if (GetParam().quick) {
    EXPECT_EQ(lines.quickLine(10, r), lines.fieldLine(10, r));
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, QuickLine, ::testing::ValuesIn(kShapes),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(QuickLine, TheOwnNumberCarriesOnAndStartsAgainAfterAGap) {
  Lines lines;
  const ContactRecord r =
      contactRecord({"20", "11-06-94", "0115", "", "4444", "A", "K9ZO", "69", "IL", ""}, 1);
  lines.fieldLine(1, r);
  std::vector<int32_t> numbers;
  for (int32_t n = 2; n <= 120'000; ++n) numbers.push_back(n);
  // Back down, a jump, and a run across a carry after a gap.
  for (const int32_t n : {7, 99'998, 99'999, 100'000, 100'001, 12'345'678, 99'999'999}) {
    numbers.push_back(n);
  }
  for (const int32_t n : numbers) {
    const std::string quick = lines.quickLine(n, r);
    char serial[16];
    std::snprintf(serial, sizeof serial, " %4d ", n);
    ASSERT_EQ(quick.substr(40, std::string(serial).size()), serial) << n;
    ASSERT_EQ(quick, lines.fieldLine(n, r)) << n;
  }
}

TEST(QuickLine, NotTakenWhenTheOwnCallIsTooLongForItsPiece) {
  Lines lines;
  lines.s.call = "VE3ABCDEFGHIJKLMNOPQ/M";
  lines.pieces = qsoPieces(lines.s);
  lines.room.resize(qsoLineRoom(lines.pieces));
  const ContactRecord r =
      contactRecord({"20", "11-06-94", "0115", "", "4444", "A", "K9ZO", "69", "IL", ""}, 1);
  EXPECT_EQ(lines.fieldLine(1, r),
            "QSO: 14000 CW 1994-11-06 0115 VE3ABCDEFGHIJKLMNOPQ/M    1 A 07 CT  K9ZO       4444 A "
            "69 IL\r\n");
  EXPECT_FALSE(lines.takesQuickWay(2, r));
}

// The export's walk switching between the ways: after a line written field by field the
// quick lines must take its band and date and go on with the own number.
TEST(QuickLine, AMixedLogExportsAsIfEveryLineWereWrittenFieldByField) {
  std::vector<Contact> log;
  for (size_t i = 0; i < 1200; ++i) {
    // Runs of the usual contact broken by each shape in turn.
    log.push_back(i % 7 == 6 ? kShapes[i / 7 % std::size(kShapes)].contact : kShapes[0].contact);
  }
  writeLog(log);
  writeFile("station.conf", "call = W1XYZ\ncheck = 07\nsection = CT\nprecedence = A\nmode = CW\n");
  const CommandRun run = runExport({"cabrillo"});
  ASSERT_EQ(run.code, 0) << run.err;
  Lines lines;
  std::string expected;
  for (size_t i = 0; i < log.size(); ++i) {
    const auto n = static_cast<int32_t>(i + 1);
    expected += lines.fieldLine(n, contactRecord(log[i], n));
  }
  const size_t first = run.out.find("QSO: ");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(run.out.substr(first, expected.size()), expected);
  EXPECT_EQ(run.out.substr(first + expected.size()), "END-OF-LOG:\r\n");
}

}  // namespace
}  // namespace sslog::test
