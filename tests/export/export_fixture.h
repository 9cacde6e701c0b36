#pragma once
// What the export tests share: contacts written as ss.dat, files written and read back,
// and `sslog export ...` run in this process with its standard output and error caught.
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "core/contact_record.h"
#include "export/export_command.h"

namespace sslog::test {

// A contact as the logger leaves it in ss.dat.
struct Contact {
  const char* band;
  const char* date;
  const char* onTime;
  const char* offTime;
  const char* hisNumber;
  const char* prec;
  const char* call;
  const char* check;
  const char* section;
  const char* multNumber;
};

inline ContactRecord contactRecord(const Contact& c, int32_t n) {
  ContactRecord r = blankRecord();
  setField(r.band, c.band);
  setField(r.date, c.date);
  setField(r.onTime, c.onTime);
  setField(r.offTime, c.offTime);
  setMyNumber(r, n);
  setField(r.hisNumber, c.hisNumber);
  setField(r.prec, c.prec);
  setField(r.call, c.call);
  setField(r.check, c.check);
  setField(r.section, c.section);
  setField(r.multNumber, c.multNumber);
  return r;
}

inline void writeFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

inline std::string readFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string logBytes(const std::vector<Contact>& contacts) {
  std::string bytes;
  int32_t n = 0;
  for (const Contact& c : contacts) {
    const ContactRecord r = contactRecord(c, ++n);
    bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
  }
  return bytes;
}

inline void writeLog(const std::vector<Contact>& contacts) {
  writeFile("ss.dat", logBytes(contacts));
}

struct CommandRun {
  int code = -1;
  std::string out;
  std::string err;
};

inline std::string streamText(std::FILE* f) {
  std::string text;
  std::rewind(f);
  char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
  std::fclose(f);
  return text;
}

// `sslog export` followed by the arguments, in the current directory.
inline CommandRun runExport(const std::vector<std::string>& args) {
  std::vector<std::string> words = {"sslog", "export"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  CommandRun run;
  run.code = runExportCommand(static_cast<int>(words.size()), argv.data(), out, err);
  run.out = streamText(out);
  run.err = streamText(err);
  return run;
}
inline CommandRun runExport(std::initializer_list<std::string> args) {
  return runExport(std::vector<std::string>(args));
}

// The station of the fixtures.
constexpr char kStationConf[] =
    "# The station of the sample log\n"
    "call = w1xyz\n"
    "check = 7\n"
    "section = ct\n"
    "precedence = a\n"
    "mode = cw\n"
    "\n"
    "category-operator = single-op\n"
    "category-power = low\n"
    "category-transmitter = one\n"
    "category-assisted = non-assisted\n"
    "operators = W1XYZ\n"
    "name = Pat Operator\n"
    "address = 1 Main Street\n"
    "address = Newington, CT 06111\n"
    "email = w1xyz@example.org\n"
    "club = Sample Contest Club\n"
    "soapbox = Band #1 was 20 metres.\n";

// Every band, a date in 1994 and one in 2026, a check of 07, a section worked twice (its
// multiplier blank), an off time on the last contact of a run.
inline const std::vector<Contact>& sampleLog() {
  static const std::vector<Contact> kLog = {
      {"160", "11-05-94", "2102", "", "1", "A", "K1ABC", "72", "VT", " 1"},
      {"80", "11-05-94", "2230", "", "22", "B", "W1AW", "07", "CT", " 2"},
      {"40", "11-06-94", "0005", "", "333", "Q", "VE3XYZ/M", "99", "ON", " 3"},
      {"20", "11-06-94", "0115", "0200", "4444", "A", "K9ZO", "69", "IL", " 4"},
      {"15", "11-07-26", "1800", "", "5", "B", "N5KO", "74", "VT", ""},
      {"10", "11-07-26", "1801", "", "12", "Q", "KL7RA", "88", "AK", " 5"},
  };
  return kLog;
}

}  // namespace sslog::test
