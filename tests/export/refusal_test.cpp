// Every bad input is refused with its reason on standard error and exit status 2, and
// nothing is written: not to standard output, and an old -o file stays as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "export_fixture.h"

namespace sslog::test {
namespace {

// The sample log with one field of contact `n` changed.
void sampleWith(int32_t n, void (*change)(Contact&)) {
  std::vector<Contact> log = sampleLog();
  change(log[static_cast<size_t>(n - 1)]);
  writeLog(log);
}

// Station files that lack something or hold something wrong.
std::string stationWithout(const std::string& key) {
  std::string text = kStationConf;
  const size_t at = text.find("\n" + key + " = ");
  return text.erase(at + 1, text.find('\n', at + 1) - at);
}

struct Refusal {
  const char* name;
  void (*prepare)();  // after the sample log and station.conf are written
  std::vector<std::string> args;
  const char* message;  // standard error's first line
};

const Refusal kRefusals[] = {
    // The station.
    {"NoCall",
     [] { writeFile("station.conf", stationWithout("call")); },
     {"cabrillo"},
     "sslog export: no call sign: put 'call = W1AW' in station.conf or give --call=W1AW"},
    {"NoSection",
     [] { writeFile("station.conf", stationWithout("section")); },
     {"adif"},
     "sslog export: no section: put 'section = CT' in station.conf or give --section=CT"},
    {"NoStationFileAtAll",
     [] { std::filesystem::remove("station.conf"); },
     {"cabrillo"},
     "sslog export: no call sign: put 'call = W1AW' in station.conf or give --call=W1AW"},
    {"UnknownSection",
     nullptr,
     {"cabrillo", "--section=WCF"},
     "sslog export: the section 'WCF' is not one of the logger's sections (F7 lists them)"},
    {"UnknownMode",
     nullptr,
     {"cabrillo", "--mode", "rtty"},
     "sslog export: --mode: mode 'rtty' is not one of CW, PH"},
    {"UnknownModeInTheFile",
     [] { writeFile("station.conf", stationWithout("mode") + "mode = SSB\n"); },
     {"adif"},
     "sslog export: station.conf line 18: mode 'SSB' is not one of CW, PH"},
    {"NoCheck",
     [] { writeFile("station.conf", stationWithout("check")); },
     {"cabrillo"},
     "sslog export: no check: put 'check = 07' in station.conf or give --check=07"},
    {"CheckOutOfRange",
     nullptr,
     {"cabrillo", "--check=100"},
     "sslog export: the check '100' is not 01..99"},
    {"UnknownPrecedence",
     nullptr,
     {"cabrillo", "--precedence=X"},
     "sslog export: --precedence: precedence 'X' is not one of A, B, Q, M, S, U"},
    {"UnknownCategory",
     nullptr,
     {"cabrillo", "--category-power=MEDIUM"},
     "sslog export: --category-power: category-power 'MEDIUM' is not one of HIGH, LOW, QRP"},
    {"NameNotAscii",
     [] { writeFile("station.conf", stationWithout("name") + "name = Zo\xC3\xAB Operator\n"); },
     {"cabrillo"},
     "sslog export: station.conf line 18: name 'Zo\\xC3\\xAB Operator' is not printable ASCII"},
    {"ControlByteInAnOption",
     nullptr,
     {"adif", "--soapbox=Band\t#1\x1b[2J"},
     "sslog export: --soapbox: soapbox 'Band\\x09#1\\x1B[2J' is not printable ASCII"},
    {"CallNotAscii",
     nullptr,
     {"cabrillo", "--call=W1\xD8Z"},
     "sslog export: --call: call 'W1\\xD8Z' is not printable ASCII"},
    // The categories against the precedence.
    {"PowerAgainstThePrecedence",
     nullptr,
     {"cabrillo", "--precedence=Q", "--category-power=HIGH"},
     "sslog export: precedence Q (QRP) means category-power QRP, not 'HIGH'"},
    {"PowerAgainstThePrecedenceInTheFile",
     [] { writeFile("station.conf", stationWithout("precedence") + "precedence = b\n"); },
     {"cabrillo"},
     "sslog export: precedence B (high power) means category-power HIGH, not 'LOW'"},
    {"MultiOpWithASingleOpPrecedence",
     nullptr,
     {"cabrillo", "--category-operator=MULTI-OP"},
     "sslog export: precedence A (low power) means category-operator SINGLE-OP, not 'MULTI-OP'"},
    {"AssistedWithASingleOpPrecedence",
     nullptr,
     {"cabrillo", "--category-assisted=ASSISTED"},
     "sslog export: precedence A (low power) means category-assisted NON-ASSISTED, not "
     "'ASSISTED'"},
    {"UnlimitedNotAssisted",
     nullptr,
     {"cabrillo", "--precedence=U", "--category-power=HIGH"},
     "sslog export: precedence U (unlimited) means category-assisted ASSISTED, not "
     "'NON-ASSISTED'"},
    {"MultiOpAsSingleOp",
     nullptr,
     {"cabrillo", "--precedence=M", "--category-assisted=", "--category-power="},
     "sslog export: precedence M (multi-operator) means category-operator MULTI-OP, not "
     "'SINGLE-OP'"},
    {"SchoolAtAnotherStation",
     nullptr,
     {"cabrillo", "--precedence=S",
      "--category-operator=", "--category-assisted=", "--category-station=FIXED"},
     "sslog export: precedence S (school club) means category-station SCHOOL, not 'FIXED'"},
    {"SchoolWithAnotherPrecedence",
     nullptr,
     {"cabrillo", "--category-station=school"},
     "sslog export: category-station 'SCHOOL' is for precedence S (school club), not A"},
    {"UnknownKey",
     [] { writeFile("station.conf", "call = W1XYZ\ncontest = ss\n"); },
     {"adif"},
     "sslog export: station.conf line 2: unknown key 'contest'"},
    {"LineWithoutEquals",
     [] { writeFile("station.conf", "# mine\n\ncall W1XYZ\n"); },
     {"adif"},
     "sslog export: station.conf line 3: 'call W1XYZ' is not 'key = value'"},
    {"KeyTwiceInTheFile",
     [] { writeFile("station.conf", "call = W1XYZ\ncall = K1XYZ\n"); },
     {"adif"},
     "sslog export: station.conf line 2: call is given twice"},
    {"OptionTwice",
     nullptr,
     {"adif", "--call=K1A", "--call=K1B"},
     "sslog export: --call: call is given twice"},
    // The log.
    {"UnreadableBand",
     [] { sampleWith(3, [](Contact& c) { c.band = "2M"; }); },
     {"cabrillo"},
     "sslog export: contact 3: the band '2M' is not one of 160, 80, 40, 20, 15, 10"},
    {"UnreadableDate",
     [] { sampleWith(2, [](Contact& c) { c.date = "13-05-94"; }); },
     {"adif"},
     "sslog export: contact 2: the date '13-05-94' is not a date mm-dd-yy"},
    {"NoSuchDay",
     [] { sampleWith(6, [](Contact& c) { c.date = "02-30-26"; }); },
     {"cabrillo"},
     "sslog export: contact 6: the date '02-30-26' is not a date mm-dd-yy"},
    {"UnreadableTime",
     [] { sampleWith(5, [](Contact& c) { c.onTime = "2460"; }); },
     {"adif"},
     "sslog export: contact 5: the time '2460' is not a time hhmm"},
    {"UnreadableCheck",
     [] { sampleWith(1, [](Contact& c) { c.check = "X1"; }); },
     {"cabrillo"},
     "sslog export: contact 1: the check 'X1' is not 1..99"},
    {"BlankCall",
     [] { sampleWith(2, [](Contact& c) { c.call = ""; }); },
     {"cabrillo"},
     "sslog export: contact 2: the call is blank"},
    {"BlankNumber",
     [] { sampleWith(3, [](Contact& c) { c.hisNumber = ""; }); },
     {"adif"},
     "sslog export: contact 3: his number is blank"},
    {"BlankPrecedence",
     [] { sampleWith(4, [](Contact& c) { c.prec = ""; }); },
     {"cabrillo"},
     "sslog export: contact 4: the precedence is blank"},
    {"BlankSection",
     [] { sampleWith(6, [](Contact& c) { c.section = ""; }); },
     {"adif"},
     "sslog export: contact 6: the section is blank"},
    {"ControlByteInTheCall",
     [] { sampleWith(5, [](Contact& c) { c.call = "N5\x01KO"; }); },
     {"cabrillo"},
     "sslog export: contact 5: the call 'N5\\x01KO' is not printable ASCII"},
    {"ByteAbove126InTheSection",
     [] { sampleWith(1, [](Contact& c) { c.section = "V\x8aT"; }); },
     {"adif"},
     "sslog export: contact 1: the section 'V\\x8AT' is not printable ASCII"},
    {"LineEndInHisNumber",
     [] { sampleWith(2, [](Contact& c) { c.hisNumber = "2\r\n2"; }); },
     {"cabrillo"},
     "sslog export: contact 2: his number '2\\x0D\\x0A2' is not printable ASCII"},
    {"ControlByteInTheBand",
     [] {
       sampleWith(3, [](Contact& c) {
         c.band =
             "4\x1b"
             "0";
       });
     },
     {"adif"},
     "sslog export: contact 3: the band '4\\x1B0' is not one of 160, 80, 40, 20, 15, 10"},
    {"LastRecordCutShort",
     [] { writeFile("ss.dat", logBytes(sampleLog()).substr(0, 5 * 49 + 30)); },
     {"cabrillo"},
     "sslog export: contact 6: the date '        ' is not a date mm-dd-yy; the time '    ' is "
     "not a time hhmm"},
    {"NoLog",
     [] { std::filesystem::remove("ss.dat"); },
     {"cabrillo"},
     "sslog export: cannot read ss.dat: No such file or directory"},
    {"LogIsAFolder",
     [] {
       std::filesystem::remove("ss.dat");
       std::filesystem::create_directory("ss.dat");
     },
     {"adif"},
     "sslog export: cannot read ss.dat: Is a directory"},
    // The command line and the file written.
    {"NoFormat", nullptr, {}, "sslog export: which export: cabrillo or adif"},
    {"UnknownFormat", nullptr, {"csv"}, "sslog export: unknown export 'csv': cabrillo or adif"},
    {"UnknownOption",
     nullptr,
     {"cabrillo", "--frequency=14000"},
     "sslog export: unknown option '--frequency'"},
    {"OptionWithoutValue", nullptr, {"cabrillo", "--call"}, "sslog export: --call needs a value"},
    {"StrayArgument", nullptr, {"cabrillo", "W1XYZ"}, "sslog export: unknown argument 'W1XYZ'"},
    {"OutputOverTheLog",
     nullptr,
     {"cabrillo", "-o", "./ss.dat"},
     "sslog export: -o ./ss.dat would write over ss.dat"},
    {"OutputFolderMissing",
     nullptr,
     {"cabrillo", "-o", "no/such/log.cbr"},
     "sslog export: cannot write no/such/log.cbr: No such file or directory"},
};

class Refused : public ::testing::TestWithParam<Refusal> {};

TEST_P(Refused, SaysWhyExitsWith2AndWritesNothing) {
  const Refusal& c = GetParam();
  writeLog(sampleLog());
  writeFile("station.conf", kStationConf);
  const std::string logBefore = readFile("ss.dat");
  if (c.prepare != nullptr) c.prepare();
  writeFile("old.cbr", "the old file\n");

  // Once to standard output, once over an old file (unless the case names its own -o),
  // the -o coming right after the export's name.
  bool namesOutput = c.args.empty();
  for (const std::string& a : c.args) namesOutput = namesOutput || a == "-o";
  for (const bool toFile : {false, true}) {
    if (toFile && namesOutput) continue;
    std::vector<std::string> args = c.args;
    if (toFile) args.insert(args.begin() + 1, {"-o", "old.cbr"});
    const CommandRun run = runExport(args);
    EXPECT_EQ(run.code, 2) << (toFile ? "with -o" : "to stdout");
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.message);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(readFile("old.cbr"), "the old file\n");
    EXPECT_FALSE(std::filesystem::exists("old.cbr.new"));
  }
  // The log itself is never changed nor made.
  struct stat st {};
  if (std::string(c.name) == "NoLog") {
    EXPECT_NE(::stat("ss.dat", &st), 0);
  }
  if (std::filesystem::is_regular_file("ss.dat") && c.prepare == nullptr) {
    EXPECT_EQ(readFile("ss.dat"), logBefore);
  }
}

INSTANTIATE_TEST_SUITE_P(Export, Refused, ::testing::ValuesIn(kRefusals),
                         [](const auto& p) { return std::string(p.param.name); });

// -o never names one of the logger's own files, whatever path reaches it: the file is the
// same one when the system says so (a link, a hard link, another path to it), and a file
// not made yet is the same one when it would stand in this folder under that name.
TEST(Refused, AnOutputOverOneOfTheLoggersOwnFiles) {
  struct Case {
    const char* output;
    const char* owner;  // the file it would write over
  };
  const Case cases[] = {
      {"station.conf", "station.conf"},
      {"./station.conf", "station.conf"},
      {"ss.rules", "ss.rules"},
      {"airtime.dat", "airtime.dat"},
      {"hard-link.cbr", "ss.dat"},
      {"sym-link.cbr", "station.conf"},
      {"sub/../ss.rules", "ss.rules"},
      {"ss.clock", "ss.clock"},
      {"ss.jnl", "ss.jnl"},
      {"ss.cut", "ss.cut"},
  };
  for (const bool rulesMade : {true, false}) {
    for (const Case& c : cases) {
      writeLog(sampleLog());
      writeFile("station.conf", kStationConf);
      writeFile("airtime.dat", std::string("\x2a\x00", 2));
      writeFile("ss.clock", "0\n");
      writeFile("ss.cut", std::string(49, '\0'));
      std::filesystem::remove("ss.rules");
      if (rulesMade) writeFile("ss.rules", "1990\n");
      std::filesystem::create_directory("sub");
      std::filesystem::remove("hard-link.cbr");
      std::filesystem::create_hard_link("ss.dat", "hard-link.cbr");
      std::filesystem::remove("sym-link.cbr");
      std::filesystem::create_symlink("station.conf", "sym-link.cbr");
      const std::string before = readFile(c.owner);
      const CommandRun run = runExport({"cabrillo", "-o", c.output});
      const std::string what = std::string(c.output) + (rulesMade ? "" : ", no ss.rules yet");
      EXPECT_EQ(run.code, 2) << what;
      EXPECT_EQ(run.err,
                "sslog export: -o " + std::string(c.output) + " would write over " + c.owner + "\n")
          << what;
      EXPECT_EQ(readFile(c.owner), before) << what;
      EXPECT_EQ(std::filesystem::exists("ss.rules"), rulesMade) << what;
    }
  }
}

// The export only reads the log: a log written just now (when the logger would stamp its
// time before reading it) keeps its bytes and its modification time to the nanosecond.
TEST(Refused, NothingOfTheLogChangesNotEvenItsTime) {
  writeLog(sampleLog());
  writeFile("station.conf", kStationConf);
  struct stat before {};
  ASSERT_EQ(::stat("ss.dat", &before), 0);
  const std::string bytes = readFile("ss.dat");
  const CommandRun run = runExport({"cabrillo", "-o", "out.cbr"});
  EXPECT_EQ(run.code, 0) << run.err;
  struct stat after {};
  ASSERT_EQ(::stat("ss.dat", &after), 0);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(readFile("ss.dat"), bytes);
}

// A rescue file may be the only whole copy of a log: -o never names one, nor a link to one.
TEST(Refused, AnOutputOverARescueFile) {
  writeLog(sampleLog());
  writeFile("station.conf", kStationConf);
  std::filesystem::create_directory("home");
  writeFile("home/ss-rescue-11-06-94-0115.dat", "the log");
  std::filesystem::create_symlink("home/ss-rescue-11-06-94-0115.dat", "sent.cbr");
  for (const char* out :
       {"home/ss-rescue-11-06-94-0115.dat", "ss-rescue-11-06-94-0116-2.dat", "sent.cbr"}) {
    const CommandRun run = runExport({"cabrillo", "-o", out});
    EXPECT_EQ(run.code, 2) << out;
    EXPECT_EQ(run.err, "sslog export: -o " + std::string(out) + " would write over a rescue file\n")
        << out;
  }
  EXPECT_EQ(readFile("home/ss-rescue-11-06-94-0115.dat"), "the log");
  EXPECT_FALSE(std::filesystem::exists("ss-rescue-11-06-94-0116-2.dat"));
  EXPECT_EQ(runExport({"cabrillo", "-o", "ss-rescue.cbr"}).code, 0);  // only the rescue's names
}

// A journal beside the log is a write to it the logger has not finished (a power loss or a
// crash in the middle of one): ss.dat may hold half a record, so the export waits for the
// logger's next start to finish it, to standard output or to a file alike.
TEST(Refused, ALogWithAWriteNotYetFinished) {
  for (const bool toFile : {false, true}) {
    writeLog(sampleLog());
    writeFile("station.conf", kStationConf);
    writeFile("ss.jnl", "a write cut short");
    const CommandRun run = toFile ? runExport({"cabrillo", "-o", "out.cbr"}) : runExport({"adif"});
    EXPECT_EQ(run.code, 2) << toFile;
    EXPECT_EQ(run.out, "") << toFile;
    EXPECT_EQ(run.err,
              "sslog export: ss.jnl holds a write to ss.dat not finished yet: start sslog in "
              "this folder once (or let the running one end its write), then export again\n")
        << toFile;
    EXPECT_FALSE(std::filesystem::exists("out.cbr")) << toFile;
    EXPECT_EQ(readFile("ss.jnl"), "a write cut short") << toFile;
  }
}

// Every contact the export cannot write is named in one run, each field it cannot write
// in the contact's own line, in log order, then how many there are; the lines made the
// quick way (after a contact of the same band and date) are checked as closely.
TEST(Refused, EveryContactThatCannotBeWrittenIsNamedInOneRun) {
  std::vector<Contact> log(3, sampleLog()[3]);
  log.push_back({"30", "11-06-94", "0115", "", "4444", "A", "K9ZO", "69", "IL", ""});
  log.push_back(sampleLog()[3]);
  log.push_back({"20", "11-06-94", "0115", "", "", "", "", "69", "IL", ""});
  log.push_back(sampleLog()[3]);
  log.push_back({"20", "11-06-94", "0116", "", "4444", "A", "K9\x7fZO", "69", "IL", ""});
  log.push_back({"abc", "11-06-94", "2460", "", "4444", "A", "K9ZO", "X1", "", ""});
  writeLog(log);
  writeFile("station.conf", kStationConf);
  const std::string expected =
      "sslog export: contact 4: the band '30' is not one of 160, 80, 40, 20, 15, 10\n"
      "sslog export: contact 6: the call is blank; his number is blank; the precedence is "
      "blank\n"
      "sslog export: contact 8: the call 'K9\\x7FZO' is not printable ASCII\n"
      "sslog export: contact 9: the band 'abc' is not one of 160, 80, 40, 20, 15, 10; the time "
      "'2460' is not a time hhmm; the check 'X1' is not 1..99; the section is blank\n"
      "sslog export: 4 contacts cannot be written: correct them with F5 and export again\n";
  for (const char* format : {"cabrillo", "adif"}) {
    writeFile("old.cbr", "the old file\n");
    const CommandRun toFile = runExport({format, "-o", "old.cbr"});
    EXPECT_EQ(toFile.code, 2) << format;
    EXPECT_EQ(toFile.err, expected) << format;
    EXPECT_EQ(readFile("old.cbr"), "the old file\n") << format;
    const CommandRun toStdout = runExport({format});
    EXPECT_EQ(toStdout.err, expected) << format;
    EXPECT_EQ(toStdout.out, "") << format;
  }
  // One contact alone is one.
  std::vector<Contact> one(7, sampleLog()[3]);
  one[6].call = "K9\x7fZO";
  writeLog(one);
  EXPECT_EQ(runExport({"cabrillo"}).err,
            "sslog export: contact 7: the call 'K9\\x7FZO' is not printable ASCII\n"
            "sslog export: 1 contact cannot be written: correct it with F5 and export again\n");
}

// A time is hhmm with minutes 00..59: one of 60..69 passes a test of its tens digit
// against '6' made one too wide, whichever way the line is made (after a contact of the
// same band and date the Cabrillo line takes the quick way).
TEST(Refused, ATimeWithMinutesFrom60To69) {
  for (const char* time : {"1260", "0060", "2369", "0965"}) {
    std::vector<Contact> log = sampleLog();
    log.push_back(log.back());
    log.back().onTime = time;
    for (const char* format : {"cabrillo", "adif"}) {
      writeLog(log);
      writeFile("station.conf", kStationConf);
      const CommandRun run = runExport({format});
      EXPECT_EQ(run.code, 2) << format << " " << time;
      EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
                "sslog export: contact 7: the time '" + std::string(time) + "' is not a time hhmm")
          << format;
      EXPECT_EQ(run.out, "") << format << " " << time;
    }
  }
}

// The store holds at most 999,998 contacts: a log of one more is refused before any of it
// is loaded, with a message of its own, and the largest log is written whole.
TEST(Refused, ALogOfMoreContactsThanTheLoggerKeeps) {
  const std::string one = logBytes({sampleLog()[3]});
  std::string bytes;
  bytes.reserve(one.size() * 999'999);
  for (int i = 0; i < 999'999; ++i) bytes += one;
  writeFile("ss.dat", bytes);
  writeFile("station.conf", kStationConf);
  writeFile("log.cbr", "the old file\n");
  const CommandRun refused = runExport({"cabrillo", "-o", "log.cbr"});
  EXPECT_EQ(refused.code, 2);
  EXPECT_EQ(refused.err,
            "sslog export: ss.dat holds 999999 contacts; the logger keeps at most 999998\n");
  EXPECT_EQ(readFile("log.cbr"), "the old file\n");

  bytes.resize(bytes.size() - one.size());
  writeFile("ss.dat", bytes);
  const CommandRun written = runExport({"cabrillo", "-o", "log.cbr"});
  ASSERT_EQ(written.code, 0) << written.err;
  const std::string log = readFile("log.cbr");
  EXPECT_NE(log.find("CLAIMED-SCORE: 1999996\r\n"), std::string::npos);
  const std::string end =
      "\r\nQSO: 14000 CW 1994-11-06 0115 W1XYZ      999998 A 07 CT  K9ZO       4444 A 69 IL\r\n"
      "END-OF-LOG:\r\n";
  EXPECT_EQ(log.substr(log.size() - end.size()), end);
}

TEST(Refused, AnArgumentErrorShowsTheUsageLine) {
  const CommandRun run = runExport({"pdf"});
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("\nusage: sslog export cabrillo|adif [-o FILE]"), std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace sslog::test
