// The exports under today's rules: the log's own rules, remembered beside it, decide which
// checks and sections the station and the contacts may have; asking for the other set is
// refused as the logger refuses it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export_fixture.h"

namespace sslog::test {
namespace {

// Today's sections and a check of 00 (first licensed in 2000), on both sides.
const std::vector<Contact> kTodaysLog = {
    {"20", "11-07-26", "2102", "", "1", "Q", "VE3AA", "00", "ONN", " 1"},
    {"40", "11-07-26", "2230", "", "22", "U", "W4ABC", "0", "WCF", " 2"},
};

std::string todaysStation() {
  std::string text = kStationConf;
  text.replace(text.find("check = 7"), 9, "check = 00");
  text.replace(text.find("section = ct"), 12, "section = gh");
  return text;
}

TEST(TodaysRules, AnExportOfATodaysLogTakesItsSectionsAndChecksOf00) {
  writeLog(kTodaysLog);
  writeFile("station.conf", todaysStation());
  writeFile("ss.rules", "current\n");
  const CommandRun run = runExport({"cabrillo"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("LOCATION: GH\r\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("QSO: 14000 CW 2026-11-07 2102 W1XYZ         1 A 00 GH  VE3AA"
                         "         1 Q 00 ONN\r\n"),
            std::string::npos)
      << run.out;
  // A check typed as 0 goes out as 00.
  EXPECT_NE(run.out.find("W4ABC        22 U 00 WCF\r\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("CLAIMED-SCORE: 8\r\n"), std::string::npos) << run.out;
  const CommandRun adif = runExport({"adif", "--rules=current"});
  ASSERT_EQ(adif.code, 0) << adif.err;
  EXPECT_NE(adif.out.find("<ARRL_SECT:3>ONN"), std::string::npos);
  EXPECT_NE(adif.out.find("<CHECK:2>00"), std::string::npos);
}

TEST(TodaysRules, TheExportRefusesWhatTheLogsRulesRefuse) {
  struct Case {
    const char* what;
    const char* rulesFile;  // nullptr: none
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {"a log kept under 1990: no check 00, no GH",
       nullptr,
       {"cabrillo", "--section=ct"},
       "sslog export: the check '00' is not 01..99"},
      {"a log kept under 1990, the station put right",
       nullptr,
       {"cabrillo", "--section=ct", "--check=07"},
       "sslog export: contact 1: the check '00' is not 1..99"},
      {"1990 asked of today's log",
       "current\n",
       {"cabrillo", "--rules=1990"},
       "sslog export: the log in ss.dat is kept under the current rules, but --rules asks for "
       "1990"},
      {"today's asked of a log from before the choice",
       nullptr,
       {"adif", "--rules=current"},
       "sslog export: the log in ss.dat is kept under the 1990 rules, but --rules asks for "
       "current"},
      {"a section gone since",
       "current\n",
       {"cabrillo", "--section=ON"},
       "sslog export: the section 'ON' is not one of the logger's sections (F7 lists them)"},
      {"a check that is no year",
       "current\n",
       {"cabrillo", "--check=AB"},
       "sslog export: the check 'AB' is not 00..99"},
      {"ss.rules spoiled",
       "1991\n",
       {"cabrillo"},
       "sslog export: ss.rules says '1991', which is neither 1990 nor current"},
  };
  for (const Case& c : cases) {
    writeLog(kTodaysLog);
    writeFile("station.conf", todaysStation());
    std::remove("ss.rules");
    if (c.rulesFile != nullptr) writeFile("ss.rules", c.rulesFile);
    const CommandRun run = runExport(c.args);
    EXPECT_EQ(run.code, kExportRefused) << c.what;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.message) << c.what;
    EXPECT_EQ(run.out, "") << c.what;
  }
}

// A log switched from the 1990 rules keeps the sections that are gone, and a hand-edited
// one may hold any text: each such contact is named in one run, to be put right with F5.
// A section in small letters is the section all the same.
TEST(TodaysRules, EveryContactInASectionTheyDoNotHaveIsNamed) {
  std::vector<Contact> log;
  for (const char* section : {"ONN", "DC", "ON", "onn", "PQ", "YU", "MAR", "ZZZ", "WCF"}) {
    log.push_back({"20", "11-07-26", "2102", "", "1", "Q", "VE3AA", "00", section, ""});
  }
  log.push_back({"20", "11-07-26", "2102", "", "1", "X", "VE3AA", "00", "GH", ""});
  writeLog(log);
  writeFile("station.conf", todaysStation());
  writeFile("ss.rules", "current\n");
  std::string expected;
  for (const auto& [n, section] :
       {std::pair{2, "DC"}, {3, "ON"}, {5, "PQ"}, {6, "YU"}, {7, "MAR"}, {8, "ZZZ"}}) {
    expected += "sslog export: contact " + std::to_string(n) + ": the section '" + section +
                "' is not one of the logger's sections (F7 lists them)\n";
  }
  expected +=
      "sslog export: contact 10: the precedence 'X' is not one of Q, A, B, U, M, S\n"
      "sslog export: 7 contacts cannot be written: correct them with F5 and export again\n";
  for (const char* format : {"cabrillo", "adif"}) {
    const CommandRun run = runExport({format});
    EXPECT_EQ(run.code, kExportRefused) << format;
    EXPECT_EQ(run.err, expected) << format;
    EXPECT_EQ(run.out, "") << format;
  }
}

// Under the 1990 rules those sections are the log's own and are written; the export says
// that the sponsor no longer takes them, for the contacts and for LOCATION.
TEST(TodaysRules, A1990LogIsToldOfTheSectionsTheSponsorNoLongerTakes) {
  struct Case {
    std::vector<const char*> sections;
    const char* location;
    const char* note;  // after "sslog export: note: the sponsor no longer takes the
                       // sections DC, MAR, ON, PQ and YU"; nullptr: no note
  };
  const Case cases[] = {
      {{"CT", "ON", "EMA", "on", "PQ", "YU", "MAR", "DC"}, "CT", "; 6 contacts are in them"},
      {{"CT", "ON", "EMA"}, "MAR", "; 1 contact is in them, and LOCATION is MAR"},
      {{"CT", "EMA"}, "yu", "; LOCATION is YU"},
      {{"CT", "EMA", "ONE"}, "CT", nullptr},
      // A field that does not start at its first byte is counted as the same section.
      {{"CT", " DC", "DC", " on"}, "CT", "; 3 contacts are in them"},
  };
  for (const Case& c : cases) {
    std::vector<Contact> log;
    for (const char* section : c.sections) {
      log.push_back({"20", "11-07-94", "2102", "", "1", "A", "VE3AA", "07", section, ""});
      log.push_back({"20", "11-07-94", "2102", "", "1", "A", "VE3AB", "07", "CT", ""});
    }
    writeLog(log);
    writeFile("station.conf", kStationConf);
    const CommandRun run = runExport({"cabrillo", std::string("--section=") + c.location});
    EXPECT_EQ(run.code, kExportWritten) << c.location << ": " << run.err;
    EXPECT_NE(run.out.find("END-OF-LOG:"), std::string::npos) << c.location;
    EXPECT_EQ(run.err, c.note == nullptr
                           ? std::string()
                           : std::string("sslog export: note: the sponsor no longer takes the "
                                         "sections DC, MAR, ON, PQ and YU") +
                                 c.note + "\n")
        << c.location;
    // ADIF is not for the sponsor.
    EXPECT_EQ(runExport({"adif", std::string("--section=") + c.location}).err, "") << c.location;
  }
}

TEST(TodaysRules, AContactsCheckWithoutANumberIsRefusedUnderTodaysRulesToo) {
  std::vector<Contact> log = kTodaysLog;
  log[1].check = "AB";
  writeLog(log);
  writeFile("station.conf", todaysStation());
  writeFile("ss.rules", "current\n");
  const CommandRun run = runExport({"adif"});
  EXPECT_EQ(run.code, kExportRefused);
  EXPECT_EQ(run.err,
            "sslog export: contact 2: the check 'AB' is not 00..99\n"
            "sslog export: 1 contact cannot be written: correct it with F5 and export again\n");
}

}  // namespace
}  // namespace sslog::test
