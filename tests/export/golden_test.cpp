// The sample log's exports against files written out by hand, byte for byte, to a file
// and to standard output alike; the QSO line's columns against the Sweepstakes template.
#include <gtest/gtest.h>

#include <string>

#include "export_fixture.h"

namespace sslog::test {
namespace {

const std::string kFixtures = SSLOG_EXPORT_FIXTURE_DIR;

// The fixture with the program's version put in, so that a new version needs no new files.
std::string fixture(const std::string& name) {
  std::string text = readFile(kFixtures + "/" + name);
  const std::string version = SSLOG_VERSION;
  for (const auto& [mark, value] :
       {std::pair<std::string, std::string>{"@VERSION_LENGTH@", std::to_string(version.size())},
        {"@VERSION@", version}}) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
      text.replace(at, mark.size(), value);
    }
  }
  return text;
}

struct GoldenCase {
  const char* format;
  const char* fixture;
  const char* note;  // standard error's
};

// The sample log is kept under the 1990 rules and has a contact in ON.
constexpr char kNoLongerTaken[] =
    "sslog export: note: the sponsor no longer takes the sections DC, MAR, ON, PQ and YU; 1 "
    "contact is in them\n";

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, TheSampleLogIsTheFixtureByteForByte) {
  writeLog(sampleLog());
  writeFile("station.conf", kStationConf);
  const std::string expected = fixture(GetParam().fixture);
  ASSERT_FALSE(expected.empty());

  const CommandRun toFile = runExport({GetParam().format, "-o", "log.out"});
  EXPECT_EQ(toFile.code, 0) << toFile.err;
  EXPECT_EQ(toFile.out, "");
  EXPECT_EQ(toFile.err, GetParam().note);
  EXPECT_EQ(readFile("log.out"), expected);

  const CommandRun toStdout = runExport({GetParam().format});
  EXPECT_EQ(toStdout.code, 0) << toStdout.err;
  EXPECT_EQ(toStdout.out, expected);
}

INSTANTIATE_TEST_SUITE_P(Export, Golden,
                         ::testing::Values(GoldenCase{"cabrillo", "sample.cbr", kNoLongerTaken},
                                           GoldenCase{"adif", "sample.adi", ""}),
                         [](const auto& p) { return std::string(p.param.format); });

// The template, with its column ruler:
//   QSO: freq  mo date       time call       nr   p ck sec call       nr   p ck sec
//   QSO: ***** ** yyyy-mm-dd nnnn ********** nnnn a nn aaa ********** nnnn a nn aaa
struct Column {
  const char* name;
  size_t first;  // 1-based
  size_t width;
};
constexpr Column kTemplate[] = {
    {"tag", 1, 4},      {"freq", 6, 5},        {"mo", 12, 2},      {"date", 15, 10},
    {"time", 26, 4},    {"sent call", 31, 10}, {"sent nr", 42, 4}, {"sent p", 47, 1},
    {"sent ck", 49, 2}, {"sent sec", 52, 3},   {"call", 56, 10},   {"nr", 67, 4},
    {"p", 72, 1},       {"ck", 74, 2},         {"sec", 77, 3},
};

TEST(CabrilloColumns, EachFieldStandsInItsTemplateColumnsWithBlanksBetween) {
  writeLog({{"40", "11-06-94", "0005", "", "333", "Q", "VE3XYZ/M", "99", "ONE", ""},
            {"20", "11-06-94", "0115", "", "4444", "A", "KH6ABCDEFG", "09", "PAC", ""}});
  writeFile("station.conf", kStationConf);
  const CommandRun run = runExport({"cabrillo", "--section=WWA", "--call=VE7ABCDEFG"});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string expected[][15] = {
      {"QSO:", " 7000", "CW", "1994-11-06", "0005", "VE7ABCDEFG", "   1", "A", "07", "WWA",
       "VE3XYZ/M  ", " 333", "Q", "99", "ONE"},
      {"QSO:", "14000", "CW", "1994-11-06", "0115", "VE7ABCDEFG", "   2", "A", "07", "WWA",
       "KH6ABCDEFG", "4444", "A", "09", "PAC"},
  };
  size_t at = 0;
  for (const auto& fields : expected) {
    at = run.out.find("QSO:", at);
    ASSERT_NE(at, std::string::npos);
    const std::string line = run.out.substr(at, run.out.find("\r\n", at) - at);
    EXPECT_EQ(line.size(), 79u) << line;
    for (size_t i = 0; i < std::size(kTemplate); ++i) {
      const Column& c = kTemplate[i];
      EXPECT_EQ(line.substr(c.first - 1, c.width), fields[i]) << c.name << " in " << line;
      // The column after a field is a blank, except at the end of the line.
      if (c.first - 1 + c.width < line.size()) {
        EXPECT_EQ(line[c.first - 1 + c.width], ' ') << c.name << " in " << line;
      }
    }
    ++at;
  }
}

TEST(CabrilloColumns, ANumberWiderThanItsColumnIsKeptWholeAndMovesTheRestAlong) {
  // Contact 10000 has a five-digit serial; his number has five digits too.
  std::vector<Contact> log(
      10000, Contact{"20", "11-06-94", "0115", "", "12345", "A", "K9ZO", "69", "IL", ""});
  writeLog(log);
  writeFile("station.conf", kStationConf);
  const CommandRun run = runExport({"cabrillo"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("\r\nQSO: 14000 CW 1994-11-06 0115 W1XYZ      9999 A 07 CT  K9ZO       "
                         "12345 A 69 IL\r\n"),
            std::string::npos);
  EXPECT_NE(run.out.find("\r\nQSO: 14000 CW 1994-11-06 0115 W1XYZ      10000 A 07 CT  K9ZO       "
                         "12345 A 69 IL\r\nEND-OF-LOG:\r\n"),
            std::string::npos);
  EXPECT_NE(run.out.find("CLAIMED-SCORE: 20000\r\n"), std::string::npos);
}

// Without a frequency in the log, a contact stands at its band's lower edge, and a phone
// contact at the lower edge of the band's phone sub-band: phone is not allowed at the CW
// edge. Each band twice, so that the second line of a band is made the quick way.
TEST(BandEdges, AContactStandsWhereItsModeIsAllowed) {
  struct Edge {
    const char* band;
    const char* cwKHz;
    const char* phoneKHz;
    const char* phoneMHz;
  };
  const Edge edges[] = {{"160", " 1800", " 1800", "1.800"}, {"80", " 3500", " 3600", "3.600"},
                        {"40", " 7000", " 7125", "7.125"},  {"20", "14000", "14150", "14.150"},
                        {"15", "21000", "21200", "21.200"}, {"10m", "28000", "28300", "28.300"}};
  std::vector<Contact> log;
  for (const Edge& e : edges) {
    for (int twice = 0; twice < 2; ++twice) {
      log.push_back({e.band, "11-06-94", "0115", "", "4444", "A", "K9ZO", "69", "IL", ""});
    }
  }
  writeLog(log);
  writeFile("station.conf", kStationConf);
  const CommandRun cw = runExport({"cabrillo"});
  const CommandRun phone = runExport({"cabrillo", "--mode=PH"});
  const CommandRun adif = runExport({"adif", "--mode=PH"});
  ASSERT_EQ(cw.code, 0) << cw.err;
  ASSERT_EQ(phone.code, 0) << phone.err;
  ASSERT_EQ(adif.code, 0) << adif.err;
  size_t cwAt = 0, phoneAt = 0, adifAt = 0;
  for (const Edge& e : edges) {
    for (int twice = 0; twice < 2; ++twice) {
      cwAt = cw.out.find("\nQSO: ", cwAt + 1);
      phoneAt = phone.out.find("\nQSO: ", phoneAt + 1);
      adifAt = adif.out.find("<FREQ:", adifAt + 1);
      ASSERT_NE(adifAt, std::string::npos);
      EXPECT_EQ(cw.out.substr(cwAt + 6, 8), std::string(e.cwKHz) + " CW") << e.band;
      EXPECT_EQ(phone.out.substr(phoneAt + 6, 8), std::string(e.phoneKHz) + " PH") << e.band;
      const std::string freq = std::to_string(std::string(e.phoneMHz).size()) + ">" + e.phoneMHz;
      EXPECT_EQ(adif.out.substr(adifAt + 6, freq.size() + 1), freq + " ") << e.band;
    }
  }
}

// Each ADIF value is as long as its tag says, whatever width it has in its record: the
// record's texts are copied a whole field at once and cut to their length.
TEST(AdifRecords, EachValueHasTheLengthItsTagGives) {
  std::vector<Contact> log(
      9, Contact{"20", "11-06-94", "0115", "", "4444", "A", "K9ZO", "69", "IL", ""});
  log.push_back({"20", "11-06-94", "0116", "", "12A", "U", "KH6ABCDEFG", "07", "PAC", ""});
  log.push_back({"80", "11-07-26", "2359", "", "5", "Q", " W1AW", "99", "X", ""});
  writeLog(log);
  writeFile("station.conf", kStationConf);
  const CommandRun run = runExport({"adif"});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string tail =
      "<MODE:2>CW <CONTEST_ID:10>ARRL-SS-CW <STATION_CALLSIGN:5>W1XYZ ";
  const std::string end = "<MY_ARRL_SECT:2>CT <STX_STRING:4>A 07 <EOR>\r\n";
  EXPECT_NE(run.out.find("\n<CALL:4>K9ZO <QSO_DATE:8>19941106 <TIME_ON:4>0115 <BAND:3>20M "
                         "<FREQ:6>14.000 " + tail +
                         "<SRX:4>4444 <STX:1>9 <PRECEDENCE:1>A <CHECK:2>69 <ARRL_SECT:2>IL " + end),
            std::string::npos);
  EXPECT_NE(run.out.find("\n<CALL:10>KH6ABCDEFG <QSO_DATE:8>19941106 <TIME_ON:4>0116 <BAND:3>20M "
                         "<FREQ:6>14.000 " +
                         tail +
                         "<SRX_STRING:3>12A <STX:2>10 <PRECEDENCE:1>U <CHECK:2>07 "
                         "<ARRL_SECT:3>PAC " +
                         end),
            std::string::npos);
  EXPECT_NE(run.out.find("\n<CALL:4>W1AW <QSO_DATE:8>20261107 <TIME_ON:4>2359 <BAND:3>80M "
                         "<FREQ:5>3.500 " + tail +
                         "<SRX:1>5 <STX:2>11 <PRECEDENCE:1>Q <CHECK:2>99 <ARRL_SECT:1>X " + end),
            std::string::npos);
}

}  // namespace
}  // namespace sslog::test
