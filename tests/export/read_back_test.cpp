// The Cabrillo and the ADIF of one log, read back, say the same of every contact.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "export_fixture.h"

namespace sslog::test {
namespace {

// One contact as either file tells it.
struct Told {
  std::string kHz, mode, date, time, myCall, myNumber, myPrec, myCheck, mySection;
  std::string call, number, prec, check, section;
  bool operator==(const Told&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Told& t) {
  return os << t.kHz << ' ' << t.mode << ' ' << t.date << ' ' << t.time << ' ' << t.myCall << ' '
            << t.myNumber << ' ' << t.myPrec << ' ' << t.myCheck << ' ' << t.mySection << ' '
            << t.call << ' ' << t.number << ' ' << t.prec << ' ' << t.check << ' ' << t.section;
}

// The QSO lines, split at blanks as the sponsor's robot reads them.
std::vector<Told> fromCabrillo(const std::string& text) {
  std::vector<Told> out;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("QSO:", 0) != 0) continue;
    std::istringstream words(line.substr(4));
    Told t;
    words >> t.kHz >> t.mode >> t.date >> t.time >> t.myCall >> t.myNumber >> t.myPrec >>
        t.myCheck >> t.mySection >> t.call >> t.number >> t.prec >> t.check >> t.section;
    t.mode = t.mode == "PH" ? "SSB" : t.mode;
    out.push_back(t);
  }
  return out;
}

// The records after <EOH>, each field taken by the length its tag gives.
std::vector<std::map<std::string, std::string>> adifRecords(const std::string& text) {
  std::vector<std::map<std::string, std::string>> out(1);
  size_t at = text.find("<EOH>");
  while ((at = text.find('<', at + 1)) != std::string::npos) {
    const size_t close = text.find('>', at);
    const std::string tag = text.substr(at + 1, close - at - 1);
    const size_t colon = tag.find(':');
    if (colon == std::string::npos) {
      if (tag == "EOR") out.emplace_back();
      continue;
    }
    out.back()[tag.substr(0, colon)] = text.substr(close + 1, std::stoul(tag.substr(colon + 1)));
  }
  out.pop_back();  // nothing after the last <EOR>
  return out;
}

// Each band's lower edge, and that of its phone sub-band.
const std::map<std::string, std::string> kMetres = {
    {"1800", "160M"}, {"3500", "80M"},  {"7000", "40M"}, {"14000", "20M"},
    {"21000", "15M"}, {"28000", "10M"}, {"3600", "80M"}, {"7125", "40M"},
    {"14150", "20M"}, {"21200", "15M"}, {"28300", "10M"}};

std::vector<Told> fromAdif(const std::string& text) {
  std::vector<Told> out;
  for (auto& r : adifRecords(text)) {
    Told t;
    t.kHz = std::to_string(static_cast<int>(std::stod(r["FREQ"]) * 1000 + 0.5));
    // The band must agree with the frequency, in metres.
    EXPECT_EQ(r["BAND"], kMetres.at(t.kHz));
    t.mode = r["MODE"];
    const std::string d = r["QSO_DATE"];
    t.date = d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2);
    t.time = r["TIME_ON"];
    t.myCall = r["STATION_CALLSIGN"];
    t.myNumber = r["STX"];
    std::istringstream sent(r["STX_STRING"]);
    sent >> t.myPrec >> t.myCheck;
    t.mySection = r["MY_ARRL_SECT"];
    t.call = r["CALL"];
    t.number = r.count("SRX") ? r["SRX"] : r["SRX_STRING"];
    t.prec = r["PRECEDENCE"];
    t.check = r["CHECK"];
    t.section = r["ARRL_SECT"];
    EXPECT_EQ(r["CONTEST_ID"], t.mode == "CW" ? "ARRL-SS-CW" : "ARRL-SS-SSB");
    out.push_back(t);
  }
  return out;
}

// A log of many kinds of contact: every band, both centuries, one-digit checks, his
// numbers of one to five digits and one with a letter in it, serials past 9999.
std::vector<Contact> variedLog() {
  static const char* kBands[] = {"160", "80", "40", "20", "15", "10", "20m"};
  static const char* kDates[] = {"11-05-94", "11-06-94", "11-07-26", "11-08-26", "01-01-00"};
  static const char* kNumbers[] = {"1", "42", "999", "1234", "12345", "12A"};
  static const char* kChecks[] = {"07", "7", "99", "01", "55"};
  static const char* kSections[] = {"CT", "SFL", "ON", "LAX", "YU", "AK"};
  static std::vector<std::string> calls;
  calls.clear();
  for (int i = 0; i < 10003; ++i) calls.push_back("K" + std::to_string(i) + "Z");
  std::vector<Contact> log;
  for (size_t i = 0; i < calls.size(); ++i) {
    log.push_back({kBands[i % 7], kDates[i % 5], i % 2 ? "2359" : "0000", "", kNumbers[i % 6],
                   i % 3 ? "A" : "Q", calls[i].c_str(), kChecks[i % 5], kSections[i % 6], ""});
  }
  return log;
}

TEST(ReadBack, CabrilloAndAdifAgreeFieldForField) {
  writeLog(variedLog());
  writeFile("station.conf", kStationConf);
  for (const char* mode : {"CW", "PH"}) {
    const std::string modeOption = std::string("--mode=") + mode;
    const CommandRun cabrillo =
        runExport({"cabrillo", modeOption, "--precedence=B", "--category-power=HIGH"});
    const CommandRun adif = runExport({"adif", modeOption, "--precedence=B"});
    ASSERT_EQ(cabrillo.code, 0) << cabrillo.err;
    ASSERT_EQ(adif.code, 0) << adif.err;
    const std::vector<Told> a = fromCabrillo(cabrillo.out);
    const std::vector<Told> b = fromAdif(adif.out);
    ASSERT_EQ(a.size(), 10003u);
    ASSERT_EQ(b.size(), a.size());
    for (size_t i = 0; i < a.size(); ++i) {
      ASSERT_EQ(a[i], b[i]) << "contact " << i + 1;
      // And both say what the log holds.
      ASSERT_EQ(a[i].myNumber, std::to_string(i + 1));
      ASSERT_EQ(a[i].call, "K" + std::to_string(i) + "Z");
    }
    EXPECT_EQ(a[0].mode, std::string(mode) == "CW" ? "CW" : "SSB");
    EXPECT_EQ(a[0].myPrec + a[0].myCheck + a[0].mySection, "B07CT");
    EXPECT_EQ(a[1].check, "07");  // "7" as logged
    EXPECT_EQ(a[4].date, "2000-01-01");
    EXPECT_EQ(a[6].kHz, std::string(mode) == "CW" ? "14000" : "14150");  // "20m"
  }
}

}  // namespace
}  // namespace sslog::test
