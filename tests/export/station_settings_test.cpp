// station.conf read line by line, the options over it, and the checks every QSO line
// needs.
#include "export/station_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/export_log.h"
#include "export_fixture.h"

namespace sslog {
namespace {

TEST(StationConf, KeysValuesCommentsAndLineEnds) {
  StationSettings s;
  const std::string text =
      "  # a comment, then a blank line\r\n"
      "\r\n"
      "call\t=  k1abc/3 \r\n"
      "name = Pat O'Operator\n"
      "soapbox = 1 = one # not a comment\n"
      "email =\n"
      "address = 1 Main St\n"
      "address = Town\n"
      "mode=ph";
  ASSERT_EQ(readStationConf(text, s), "");
  EXPECT_EQ(s.call, "K1ABC/3");                     // upper-cased
  EXPECT_EQ(s.name, "Pat O'Operator");              // kept as written
  EXPECT_EQ(s.soapbox, "1 = one # not a comment");  // split at the first =
  EXPECT_EQ(s.email, "");                           // an empty value: not given
  EXPECT_EQ(s.address, (std::vector<std::string>{"1 Main St", "Town"}));
  EXPECT_EQ(s.mode, "PH");
}

// A file saved by an editor of another system may end its lines with CR LF, or with CR
// alone; each is a line end, and a line's number counts them all alike.
TEST(StationConf, EveryKindOfLineEndEndsALine) {
  for (const char* end : {"\n", "\r\n", "\r"}) {
    const std::string e = end;
    StationSettings s;
    ASSERT_EQ(readStationConf(
                  "# mine" + e + "call = w1xyz" + e + e + "rules = current" + e + "mode = cw", s),
              "")
        << "line end " << static_cast<int>(e.back());
    EXPECT_EQ(s.call, "W1XYZ");
    EXPECT_EQ(s.rules, "CURRENT");
    EXPECT_EQ(s.mode, "CW");
    EXPECT_EQ(readStationConf("call = w1xyz" + e + e + "contest = ss" + e, s),
              "station.conf line 3: unknown key 'contest'");
  }
  // Line ends of both kinds in one file: a CR LF is one line end, not two.
  StationSettings s;
  EXPECT_EQ(readStationConf("call = w1xyz\r\ncheck = 7\rmode = cw\n\rpower = x", s),
            "station.conf line 5: unknown key 'power'");
}

TEST(StationConf, EveryKeyIsReadIntoItsField) {
  // Each key of the table goes where its row says: a value for each, read back.
  for (const StationKey& key : stationKeys()) {
    StationSettings s;
    const std::string value = key.allowed.empty() ? "X1" : std::string(key.allowed.back());
    ASSERT_EQ(readStationConf(std::string(key.name) + " = " + value + "\n", s), "") << key.name;
    const std::string got = key.lines != nullptr ? (s.*key.lines).at(0) : s.*key.text;
    EXPECT_EQ(got, value) << key.name;
  }
}

TEST(StationOptions, AnOptionReplacesTheFilesValueAndTheOptionsAddressTheWholeAddress) {
  StationSettings s;
  ASSERT_EQ(readStationConf("call = W1XYZ\naddress = Old 1\naddress = Old 2\nclub = C\n", s), "");
  StationSource options;
  options.where = "--call";
  ASSERT_EQ(setStationValue(s, options, *findStationKey("call"), "k2xyz", true), "");
  ASSERT_EQ(setStationValue(s, options, *findStationKey("address"), "New 1", true), "");
  ASSERT_EQ(setStationValue(s, options, *findStationKey("address"), "New 2", true), "");
  ASSERT_EQ(setStationValue(s, options, *findStationKey("club"), "", true), "");
  EXPECT_EQ(s.call, "K2XYZ");
  EXPECT_EQ(s.address, (std::vector<std::string>{"New 1", "New 2"}));
  EXPECT_EQ(s.club, "");  // --club= leaves the club out
}

struct StationCheck {
  const char* section;
  const char* check;
  const char* error;  // "" = accepted
  const char* checkAfter;
};

TEST(StationCheck, TheSectionGoesThroughTheSectionTableAndTheCheckIsTwoDigits) {
  const StationCheck kCases[] = {
      {"CT", "07", "", "07"},
      {"YU", "7", "", "07"},
      {"LAX", "99", "", "99"},
      {"LA", "1", "", "01"},
      {"YK", "07", "the section 'YK' is not one of the logger's sections (F7 lists them)", ""},
      {"WCF", "07", "the section 'WCF' is not one of the logger's sections (F7 lists them)", ""},
      {"CT", "0", "the check '0' is not 01..99", ""},
      {"CT", "00", "the check '00' is not 01..99", ""},
      {"CT", "7a", "the check '7a' is not 01..99", ""},
      {"CT", "123", "the check '123' is not 01..99", ""},
  };
  ExportLog log;
  for (const StationCheck& c : kCases) {
    StationSettings s;
    s.call = "W1XYZ";
    s.precedence = "A";
    s.mode = "CW";
    s.section = c.section;
    s.check = c.check;
    EXPECT_EQ(checkStation(s, log.rules, log.sections), c.error) << c.section << " " << c.check;
    if (*c.error == '\0') {
      EXPECT_EQ(s.check, c.checkAfter);
    }
  }
}

}  // namespace
}  // namespace sslog
