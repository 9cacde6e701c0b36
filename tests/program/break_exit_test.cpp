// ESC's question and the orderly end, the whole program running on the headless machine:
// N goes on, any other key ends with the off time on the last contact; contacts the
// store cannot give are not corrected; an error screen gives the logging screen back.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <filesystem>
#include <string>

#include "logger_fixture.h"
#include "platform/files.h"

namespace sslog {
namespace {

const std::string kBreakQuestion =
    "            Take a break from Contest Now ( Y or N ) ?              ";

std::string readLog() {
  std::string data;
  EXPECT_TRUE(fileReadAll("ss.dat", data).ok());
  return data;
}

std::string offTimeOf(const std::string& log, int n) {
  return log.substr(
      static_cast<size_t>(n - 1) * sizeof(ContactRecord) + offsetof(ContactRecord, offTime), 4);
}

void logOne(test::LoggerRig& rig, const char* call) {
  rig.fields({call, "12", "a", "72", "ct"});
  rig.fkey(1);
}

struct Answer {
  const char* name;
  uint16_t word;
};

class BreakAnswer : public ::testing::TestWithParam<Answer> {};

TEST_P(BreakAnswer, AnyKeyButNEndsWithTheOffTimeOfTheAnswer) {
  test::LoggerRig rig;
  rig.band("20");
  logOne(rig, "w1aw");
  logOne(rig, "k1abc");
  rig.b.advance(3 * 60000);  // the answer comes at 21:03
  rig.esc();
  rig.b.key(GetParam().word);
  const ProgramExit end = rig.run();
  ASSERT_FALSE(end.scriptEnded) << rig.screen();
  EXPECT_EQ(end.code, 0);
  const std::string log = readLog();
  EXPECT_EQ(offTimeOf(log, 1), "    ");
  EXPECT_EQ(offTimeOf(log, 2), "2103");
  // The clock and the hooks are gone, and the screen is cleared.
  EXPECT_FALSE(rig.tk.background.installed);
  EXPECT_EQ(screenRowsText(rig.m).find_first_not_of(" \n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Keys, BreakAnswer,
                         ::testing::Values(Answer{"Y", keyWord(21, 'Y')},
                                           Answer{"y", keyWord(21, 'y')},
                                           Answer{"Enter", keyWord(28, 13)},
                                           Answer{"Esc", keyWord(1, 27)},
                                           Answer{"F1", keyWord(59, 0)}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Break, NOrNGoesOnWithAFreshFormAndSavesNothing) {
  for (const char* no : {"N", "n"}) {
    std::filesystem::remove("ss.dat");
    test::LoggerRig rig;
    rig.band("20");
    logOne(rig, "w1aw");
    std::string asked, logBefore, logAfter, fresh;
    rig.b.call([&](Machine&) { logBefore = readLog(); });
    rig.b.text("k1");  // typed, then dropped by the break
    rig.esc();
    rig.b.advance(400);  // the question's tone
    rig.b.call([&](Machine& m) { asked = screenText(m, 22, 7, 68); });
    rig.b.text(no);
    rig.b.call([&](Machine& m) {
      logAfter = readLog();
      fresh = screenText(m, 19, 46, 10);
    });
    rig.quit();
    ASSERT_FALSE(rig.run().scriptEnded) << rig.screen();
    EXPECT_EQ(asked, kBreakQuestion) << no;
    EXPECT_EQ(logAfter, logBefore) << no;
    EXPECT_EQ(fresh, std::string(10, ' ')) << no;
    EXPECT_EQ(rig.b.tones.front(), std::make_pair(1000, int64_t{274})) << no;
  }
}

TEST(Break, AnOffTimeAlreadySetIsKeptAndAnEmptyLogGetsNone) {
  {
    test::LoggerRig rig;
    rig.utcDialogue();
    rig.quit();  // on the band prompt
    const ProgramExit end = rig.run();
    ASSERT_FALSE(end.scriptEnded) << rig.screen();
    EXPECT_EQ(end.code, 0);
    EXPECT_EQ(readLog(), "");
  }
  {
    test::LoggerRig rig;
    rig.band("20");
    logOne(rig, "w1aw");
    rig.quit();
    ASSERT_EQ(rig.run().code, 0);
  }
  EXPECT_EQ(offTimeOf(readLog(), 1), "2100");
  // A second run an hour later, stopped with no new contact.
  test::LoggerRig rig;
  rig.b.setSystemTime(DateTime{2026, 11, 7, 22, 0, 0, 0, 6});
  rig.band("20");
  rig.quit();
  ASSERT_EQ(rig.run().code, 0);
  EXPECT_EQ(offTimeOf(readLog(), 1), "2100");
}

// A log one contact longer than the store: contact 328 is in ss.dat but not in memory.
std::string logLongerThanTheStore(test::LoggerRig& rig) {
  std::string log;
  for (int n = 1; n <= 328; ++n) {
    ContactRecord r = blankRecord();
    setField(r.band, "20");
    setField(r.call, "K" + std::to_string(n));
    setField(r.hisNumber, "1");
    setField(r.prec, "A");
    setField(r.check, "50");
    setField(r.section, "CT");
    setMyNumber(r, n);
    log.append(reinterpret_cast<const char*>(&r), sizeof r);
  }
  EXPECT_TRUE(fileReplace("ss.dat", log).ok());
  rig.b.setMemAvailable(16384);  // capacity 328: contacts 1..327
  return log;
}

TEST(Corrections, AContactTheStoreCannotGiveIsNotCorrectedAndKeepsItsRecord) {
  test::LoggerRig rig;
  const std::string log = logLongerThanTheStore(rig);
  rig.b.advance(2000);  // the load's report of contact 328
  rig.band("20");
  std::string f4Shown, f5Shown, entryAfter, panelRow;
  rig.fkey(4);
  rig.b.call([&](Machine& m) { f4Shown = screenText(m, 1, 1, 30); });
  rig.b.advance(2000);
  // Whatever is typed now goes to a fresh form, not into contact 328.
  rig.b.text("x");
  rig.fkey(1);
  rig.fkey(5);
  rig.b.advance(2500);  // the message's tone and the list's report of the contact it cannot show
  rig.enter();          // the highlight starts on contact 328
  rig.b.call([&](Machine& m) { f5Shown = screenText(m, 1, 1, 30); });
  rig.b.advance(2000);
  rig.b.call([&](Machine& m) {
    entryAfter = screenText(m, 22, 7, 20);
    panelRow = screenText(m, 14, 2, 12);
  });
  rig.b.text("y");
  rig.fkey(1);
  rig.b.call([&](Machine&) { EXPECT_EQ(readLog(), log); });
  rig.quit();
  rig.b.advance(6000);  // the end's reports
  const ProgramExit end = rig.run();
  ASSERT_FALSE(end.scriptEnded) << rig.screen();
  EXPECT_EQ(f4Shown.substr(0, 21), "Error getting record ");
  EXPECT_EQ(f5Shown.substr(0, 21), "Error getting record ");
  EXPECT_EQ(entryAfter, "     Logging QSO ***");
  EXPECT_EQ(panelRow, "Contact 328 ");
  // Contact 328 is in ss.dat as it was; the others got their numbers at the end.
  const std::string after = readLog();
  ASSERT_EQ(after.size(), log.size());
  EXPECT_EQ(after.substr(327 * sizeof(ContactRecord)), log.substr(327 * sizeof(ContactRecord)));
}

TEST(ErrorScreens, GiveTheLoggingScreenBackAsItWas) {
  test::LoggerRig rig;
  logLongerThanTheStore(rig);
  rig.b.advance(2000);
  rig.band("20");
  std::string before, during, after;
  rig.b.call([&](Machine& m) { before = screenText(m, 1, 1, 80) + screenText(m, 24, 1, 80); });
  logOne(rig, "w1aw");  // contact 329 does not fit
  rig.b.call([&](Machine& m) { during = screenText(m, 1, 1, 8); });
  rig.b.advance(2000);
  rig.b.call([&](Machine& m) { after = screenText(m, 1, 1, 80) + screenText(m, 24, 1, 80); });
  rig.quit();
  rig.b.advance(6000);
  ASSERT_FALSE(rig.run().scriptEnded) << rig.screen();
  EXPECT_EQ(during, "Error -2");
  EXPECT_EQ(after, before);
  EXPECT_NE(before.find("F1- Validate"), std::string::npos);
}

// The end cannot write ss.dat (the disk is full): it used to refuse ESC for good, and only a
// signal or a closed window ended the program, taking the contacts in memory with it.
// Now the whole log goes to a rescue file in the home folder, the program says where,
// and ends.
struct Rescue {
  test::LoggerRig rig;
  std::string home, tmp;
  // `onAir`: the minutes from the first contact to the stop.
  explicit Rescue(int onAir = 0) {
    home = (std::filesystem::current_path() / "home").string();
    tmp = (std::filesystem::current_path() / "tmp").string();
    std::filesystem::create_directory(home);
    std::filesystem::create_directory(tmp);
    rig.lg.rescueFolders = {home, tmp};
    rig.band("20");
    logOne(rig, "w1aw");
    logOne(rig, "k1abc");
    rig.b.advance(int64_t{onAir} * 60000);
    rig.b.call(
        [](Machine& m) { m.fileFaults->fail(FileCall::Write, 1, ENOSPC, "ss.dat", 0, 1000); });
    rig.quit();
    rig.b.advance(300 + 2000);  // the question's tone, the error screen
  }
  std::string screenRow(int row) {
    std::string text = screenText(rig.m, row, 1, 80);
    return text.erase(text.find_last_not_of(' ') + 1);
  }
};

std::string readWhole(const std::string& path) {
  std::string data;
  EXPECT_TRUE(fileReadAll(path, data).ok()) << path;
  return data;
}

TEST(RescueFile, TheEndThatCannotWriteTheLogWritesItElsewhereSaysWhereAndEnds) {
  Rescue r;
  std::string logBefore, offer, question, written, hint;
  r.rig.b.call([&](Machine&) {
    logBefore = readLog();
    offer = r.screenRow(1);
    question = r.screenRow(3);
  });
  r.rig.b.text("y");
  r.rig.b.call([&](Machine&) {
    written = r.screenRow(5);
    hint = r.screenRow(6);
  });
  r.rig.enter();
  const ProgramExit end = r.rig.run();
  ASSERT_FALSE(end.scriptEnded) << r.rig.screen();
  EXPECT_EQ(end.code, 1);
  EXPECT_EQ(offer, "The contest could not be saved here. Every contact is still in memory.");
  EXPECT_EQ(question, "Write the log to a rescue file in " + r.home + " ( Y or N ) ?");
  const std::string path = r.home + "/ss-rescue-11-07-26-2100.dat";
  EXPECT_EQ(written, "The log is written to " + path);
  EXPECT_EQ(hint, "Copy it to ss.dat in the contest folder before the next start.");
  // The log as the end would have left it: every contact, its multiplier, the off time.
  const std::string rescued = readWhole(path);
  ASSERT_EQ(rescued.size(), 2 * sizeof(ContactRecord));
  EXPECT_EQ(rescued.substr(0, 4), "20  ");
  EXPECT_EQ(rescued.substr(47, 2), " 1");
  EXPECT_EQ(offTimeOf(rescued, 2), "2100");
  EXPECT_EQ(readLog(), logBefore);
  EXPECT_FALSE(r.rig.tk.background.installed);
}

struct RescueCase {
  const char* name;
  void (*arrange)(Rescue&);  // before the answer
  const char* answer;
  const char* folder;  // "home", "tmp", or "" when none is written and logging goes on
  const char* file;
};

const RescueCase kRescueCases[] = {
    // A file of an earlier rescue is kept: the next name is taken.
    {"earlierRescueKept",
     [](Rescue& r) { ASSERT_TRUE(fileReplace(r.home + "/ss-rescue-11-07-26-2100.dat", "x").ok()); },
     "y", "home", "ss-rescue-11-07-26-2100-2.dat"},
    {"homeRefusesThenTmp",
     [](Rescue& r) {
       r.rig.b.call([](Machine& m) { m.fileFaults->fail(FileCall::Open, 1, EACCES, "/home/"); });
     },
     "y", "tmp", "ss-rescue-11-07-26-2100.dat"},
    {"homeFullThenTmp",
     [](Rescue& r) {
       r.rig.b.call(
           [](Machine& m) { m.fileFaults->fail(FileCall::Write, 1, ENOSPC, "/home/", 30); });
     },
     "y", "tmp", "ss-rescue-11-07-26-2100.dat"},
    {"nowhere",
     [](Rescue& r) {
       r.rig.b.call(
           [](Machine& m) { m.fileFaults->fail(FileCall::Open, 1, EROFS, "rescue", 0, 2); });
     },
     "y", "", ""},
    {"declined", [](Rescue&) {}, "n", "", ""},
};

class RescueChoice : public ::testing::TestWithParam<RescueCase> {};

TEST_P(RescueChoice, GoesToTheFirstFolderThatTakesItOrBackToLoggingWithNothingLost) {
  const RescueCase& c = GetParam();
  Rescue r;
  c.arrange(r);
  r.rig.b.text(c.answer);
  std::string said, form;
  const bool written = *c.folder != '\0';
  if (written) {
    r.rig.enter();
  } else {
    r.rig.b.call([&](Machine&) { said = r.screenRow(5); });
    r.rig.b.advance(2000);
    // Logging goes on: once the disk has room the end goes through.
    r.rig.b.call([&](Machine& m) {
      form = screenText(m, 22, 7, 20);
      m.fileFaults->planned.clear();
    });
    r.rig.quit();
  }
  const ProgramExit end = r.rig.run();
  ASSERT_FALSE(end.scriptEnded) << r.rig.screen();
  EXPECT_EQ(end.code, written ? 1 : 0);
  const std::string home = r.home + "/ss-rescue-11-07-26-2100.dat";
  const std::string tmp = r.tmp + "/ss-rescue-11-07-26-2100.dat";
  if (written) {
    const std::string path = (std::string(c.folder) == "home" ? r.home : r.tmp) + "/" + c.file;
    EXPECT_EQ(readWhole(path).size(), 2 * sizeof(ContactRecord));
    // Nothing half written is left where the rescue could not be made.
    if (std::string(c.folder) == "tmp") {
      EXPECT_FALSE(std::filesystem::exists(home));
    }
  } else {
    if (std::string(c.answer) == "y") {
      EXPECT_EQ(said, "The rescue file could not be written: Read-only file system");
    }
    EXPECT_EQ(form, "     Logging QSO ***");
    EXPECT_FALSE(std::filesystem::exists(home));
    EXPECT_FALSE(std::filesystem::exists(tmp));
    EXPECT_EQ(offTimeOf(readLog(), 2), "2100");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RescueChoice, ::testing::ValuesIn(kRescueCases),
                         [](const auto& tp) { return std::string(tp.param.name); });

int16_t storedAirMinutes() {
  const std::string data = readWhole("airtime.dat");
  if (data.size() != 2) return -1;
  return static_cast<int16_t>(static_cast<uint8_t>(data[0]) | static_cast<uint8_t>(data[1]) << 8);
}

std::string here(const char* name) { return (std::filesystem::current_path() / name).string(); }

// airtime.dat could be written all along, but the end that wrote a rescue file left the
// run's minutes out of it.
TEST(RescueFile, TheRescuedEndKeepsTheAirTimeAndSaysWhereTheLogIs) {
  Rescue r(25);
  r.rig.b.text("y");
  r.rig.enter();
  const ProgramExit end = r.rig.run();
  ASSERT_FALSE(end.scriptEnded) << r.rig.screen();
  EXPECT_EQ(end.code, 1);
  const std::string path = r.home + "/ss-rescue-11-07-26-2125.dat";
  EXPECT_EQ(readWhole(path).size(), 2 * sizeof(ContactRecord));
  EXPECT_EQ(storedAirMinutes(), 25);
  EXPECT_EQ(r.rig.m.endNote, "The log could not be written to " + here("ss.dat") +
                                 "; the whole log is in " + path +
                                 ": copy it to ss.dat before the next start.");
}

// A stop that did not happen (the rescue declined, or written nowhere) used to leave the
// off time of the attempt on the last contact, and the stop that came later kept it.
TEST(RescueFile, AStopThatDidNotHappenTakesItsOffTimeBack) {
  for (const bool declined : {true, false}) {
    // Each round in an empty folder of its own.
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      std::filesystem::remove_all(entry.path());
    }
    Rescue r(10);
    if (!declined) {
      r.rig.b.call(
          [](Machine& m) { m.fileFaults->fail(FileCall::Open, 1, EROFS, "rescue", 0, 2); });
    }
    r.rig.b.text(declined ? "n" : "y");
    r.rig.b.advance(2000);
    r.rig.b.call([](Machine& m) { m.fileFaults->planned.clear(); });
    r.rig.b.advance(5 * 60000);  // the stop that goes through comes at 21:15
    r.rig.quit();
    const ProgramExit end = r.rig.run();
    ASSERT_FALSE(end.scriptEnded) << r.rig.screen();
    EXPECT_EQ(end.code, 0) << declined;
    const std::string log = readLog();
    EXPECT_EQ(offTimeOf(log, 1), "    ") << declined;
    EXPECT_EQ(offTimeOf(log, 2), "2115") << declined;
    // The run is counted once, by the end that went through.
    EXPECT_EQ(storedAirMinutes(), 15) << declined;
  }
}

// A signal to end (the window closed, SIGTERM, SIGINT) while ss.dat cannot be written
// used to end the program with the contacts only memory held: now the whole log goes to a
// rescue file without a question, and the air time is kept.
TEST(SignalEnd, WhileTheLogCannotBeWrittenTheWholeLogGoesToARescueFileUnasked) {
  test::LoggerRig rig;
  const std::string home = here("home");
  std::filesystem::create_directory(home);
  rig.lg.rescueFolders = {home};
  std::string logAfterFailures;
  rig.band("20");
  logOne(rig, "w1aw");
  rig.b.call([](Machine& m) { m.fileFaults->fail(FileCall::Write, 1, ENOSPC, "ss.dat", 0, 1000); });
  logOne(rig, "k1abc");
  rig.b.advance(2000);  // "Error writing record 2 to ss.dat"
  logOne(rig, "n2xyz");
  rig.b.advance(2000);
  rig.b.call([&](Machine&) { logAfterFailures = readLog(); });
  rig.b.advance(8 * 60000);
  rig.endBySignal(SIGTERM);
  const ProgramExit end = rig.run();
  ASSERT_FALSE(end.scriptEnded) << rig.screen();
  EXPECT_EQ(end.code, 128 + SIGTERM);
  EXPECT_EQ(logAfterFailures.size(), sizeof(ContactRecord));
  const std::string path = home + "/ss-rescue-11-07-26-2108.dat";
  const std::string rescued = readWhole(path);
  ASSERT_EQ(rescued.size(), 3 * sizeof(ContactRecord));
  EXPECT_EQ(rescued.substr(4 + sizeof(ContactRecord), 5), "K1ABC");
  EXPECT_EQ(rescued.substr(4 + 2 * sizeof(ContactRecord), 5), "N2XYZ");
  EXPECT_EQ(offTimeOf(rescued, 3), "2108");
  EXPECT_EQ(storedAirMinutes(), 8);
  EXPECT_EQ(rig.m.endNote, "The log could not be written to " + here("ss.dat") +
                               "; the whole log is in " + path +
                               ": copy it to ss.dat before the next start.");
}

// The same signal while the rescue question waits for its answer.
TEST(SignalEnd, AtTheRescueQuestionWritesTheRescueFileWithoutAnAnswer) {
  Rescue r(3);
  r.rig.endBySignal(SIGHUP);
  const ProgramExit end = r.rig.run();
  ASSERT_FALSE(end.scriptEnded) << r.rig.screen();
  EXPECT_EQ(end.code, 128 + SIGHUP);
  const std::string rescued = readWhole(r.home + "/ss-rescue-11-07-26-2103.dat");
  ASSERT_EQ(rescued.size(), 2 * sizeof(ContactRecord));
  EXPECT_EQ(offTimeOf(rescued, 2), "2103");
  EXPECT_EQ(storedAirMinutes(), 3);
}

// A signal once the rescue file is written (its "Press Any Key" waiting) only ends the
// program: no second rescue file, and the run's minutes counted once.
TEST(SignalEnd, AfterTheRescueIsWrittenEndsWithoutSavingAgain) {
  Rescue r(4);
  r.rig.b.text("y");
  r.rig.endBySignal(SIGTERM);
  const ProgramExit end = r.rig.run();
  ASSERT_FALSE(end.scriptEnded) << r.rig.screen();
  EXPECT_EQ(end.code, 128 + SIGTERM);
  int rescues = 0;
  for (const auto& entry : std::filesystem::directory_iterator(r.home)) {
    EXPECT_EQ(entry.path().filename().string(), "ss-rescue-11-07-26-2104.dat");
    ++rescues;
  }
  EXPECT_EQ(rescues, 1);
  EXPECT_EQ(storedAirMinutes(), 4);
  EXPECT_EQ(r.rig.m.endNote.substr(0, 32), "The log could not be written to ");
}

// Once the terminal is given back, one line on it says where the log is and how to make
// the file for the sponsor from it.
TEST(OrderlyEnd, LeavesALineSayingWhereTheLogIsAndHowToExportIt) {
  test::LoggerRig rig;
  rig.band("20");
  logOne(rig, "w1aw");
  rig.quit();
  ASSERT_EQ(rig.run().code, 0);
  EXPECT_EQ(rig.m.endNote, "The log is " + here("ss.dat") +
                               "; to send it in, run in that folder: sslog export cabrillo -o "
                               "CALL.log");
}

}  // namespace
}  // namespace sslog
