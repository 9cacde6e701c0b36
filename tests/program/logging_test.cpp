// The logger run whole on the headless machine: contacts logged, the log kept in ss.dat
// across runs, corrections with F4 and F5, and the log kept safe when the disk refuses it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "logger_fixture.h"
#include "platform/files.h"

namespace sslog {
namespace {

namespace fs = std::filesystem;

std::string readLog() {
  std::string data;
  EXPECT_TRUE(fileReadAll("ss.dat", data).ok());
  return data;
}

// One contact as ss.dat holds it.
std::string logged(const char* band, const std::string& call, const char* his, const char* prec,
                   const char* check, const char* section, int number, const char* time,
                   const char* mult = "  ", const char* off = "    ") {
  auto pad = [](std::string s, size_t n) {
    s.resize(n, ' ');
    return s;
  };
  return pad(band, 4) + pad(call, 10) + pad(his, 5) + pad(prec, 1) + pad(check, 2) +
         pad(section, 3) + pad(" " + std::to_string(number), 5) + time + off + "11-07-26" + " " +
         mult;
}

// As the orderly end writes them, each a new multiplier.
const std::string kFirst = logged("20", "W1AW", "12", "A", "72", "CT", 1, "2100", " 1");
const std::string kSecond = logged("20", "K1ABC", "5", "B", "99", "EMA", 2, "2100", " 2");
// The check is kept as typed, its leading blank too; the section loses its blanks. The
// last contact gets the time of the end as its off time.
const std::string kThird = logged("40", "VE3XYZ", "1234", "Q", " 7", "ON", 3, "2101", " 3", "2101");

// Three contacts, the third on another band and a minute later, then the orderly end.
void logThree(test::LoggerRig& rig) {
  rig.band("20");
  rig.fields({"w1aw", "12", "a", "72", "ct"});
  rig.fkey(1);
  rig.fields({"K1abc", "5", "b", "99", "ema"});
  rig.fkey(1);
  rig.fkey(6);
  rig.b.text("40");
  rig.enter();
  rig.b.advance(60000);
  rig.fields({"ve3xyz", "1234", "q", " 7", "on "});
  rig.fkey(1);
  rig.quit();
}

TEST(Logging, ThreeContactsAreKeptInSsDatAndComeBackOnTheNextStart) {
  {
    test::LoggerRig rig;
    logThree(rig);
    const ProgramExit end = rig.run();
    ASSERT_FALSE(end.scriptEnded) << rig.screen();
    EXPECT_EQ(end.code, 0);
    EXPECT_EQ(rig.lg.contest.qsoCount, 3);
    // The orderly end leaves a cleared screen.
    EXPECT_EQ(screenText(rig.m, 19, 1, 80), std::string(80, ' '));
  }
  const std::string data = readLog();
  ASSERT_EQ(data.size(), 147u);
  EXPECT_EQ(data.substr(0, 49), kFirst);
  EXPECT_EQ(data.substr(49, 49), kSecond);
  EXPECT_EQ(data.substr(98, 49), kThird);

  // Next run: F4 shows the last contact, F5 any chosen from the list.
  test::LoggerRig rig;
  std::string last, second, fresh;
  rig.b.call([&](Machine& m) { fresh = screenText(m, 19, 2, 76); });
  rig.band("20");
  rig.fkey(4);
  rig.b.call([&](Machine& m) { last = screenText(m, 19, 2, 76); });
  rig.esc();  // ESC in a correction drops it, and does not end the program
  rig.pickFromList(1);
  rig.b.call([&](Machine& m) { second = screenText(m, 19, 2, 76); });
  rig.esc();
  rig.quit();
  const ProgramExit end = rig.run();
  ASSERT_FALSE(end.scriptEnded) << rig.screen();
  EXPECT_EQ(rig.lg.contest.qsoCount, 3);
  EXPECT_EQ(last, "40  ║11-07-26║2101   2101║ 3   ║1234 ║  Q  ║VE3XYZ    ║   7  ║  ON    ║   3 ");
  EXPECT_EQ(second, "20  ║11-07-26║2100       ║ 2   ║5    ║  B  ║K1ABC     ║  99  ║  EMA   ║   2 ");
  // A new contact gets the next number; the band is not kept from the last run.
  EXPECT_EQ(fresh, "    ║        ║           ║4    ║     ║     ║          ║      ║        ║     ");
  EXPECT_EQ(readLog(), data);
}

TEST(Logging, CorrectionsWithF4AndF5ChangeTheContactInPlace) {
  {
    test::LoggerRig rig;
    logThree(rig);
    ASSERT_EQ(rig.run().code, 0);
  }
  test::LoggerRig rig;
  rig.band("20");
  // F4: the last contact's check, the fourth field, typed over.
  rig.fkey(4);
  for (int i = 0; i < 3; ++i) rig.enter();
  rig.b.text("73");
  rig.fkey(1);
  std::string afterF4;
  rig.b.call([&](Machine&) { afterF4 = readLog(); });
  // F5 on contact 1: its section, reached with Enter, typed over; F1 keeps it.
  rig.pickFromList(2);
  for (int i = 0; i < 4; ++i) rig.enter();
  rig.b.text("RI");
  rig.fkey(1);
  // F5 ended with ESC changes nothing.
  rig.pickFromList(1);
  rig.b.text("XX9XX");
  rig.esc();
  rig.quit();
  const ProgramExit end = rig.run();
  ASSERT_FALSE(end.scriptEnded) << rig.screen();
  std::string third = kThird;
  third.replace(20, 2, "73");
  EXPECT_EQ(afterF4, kFirst + kSecond + third);  // written at once, at its own number
  std::string first = kFirst;
  first.replace(22, 3, "RI ");
  EXPECT_EQ(readLog(), first + kSecond + third);
}

TEST(Logging, F6WithAnEmptyAnswerKeepsTheBandAndF4WithoutContactsDoesNothing) {
  test::LoggerRig rig;
  std::string row;
  rig.band("20");
  rig.fkey(4);  // nothing logged yet: no contact 0 to correct
  rig.fkey(6);
  rig.b.text("15m");
  rig.enter();
  rig.fkey(6);
  rig.enter();  // empty: the band stays 15m
  rig.b.call([&](Machine& m) { row = screenText(m, 19, 2, 30); });
  rig.quit();
  const ProgramExit end = rig.run();
  ASSERT_FALSE(end.scriptEnded) << rig.screen();
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(row, "15m ║        ║           ║1   ");
  EXPECT_EQ(rig.lg.contest.currentBand, "15m");
  EXPECT_EQ(rig.lg.contest.qsoCount, 0);
  EXPECT_EQ(readLog(), "");
}

TEST(Logging, AFullStoreRefusesTheContactWithTheStoresError) {
  std::string full;
  for (int n = 1; n <= 327; ++n) {
    full += logged("20", "K" + std::to_string(n), "1", "A", "50", "CT", n, "2000");
  }
  ASSERT_TRUE(fileReplace("ss.dat", full).ok());
  test::LoggerRig rig;
  rig.b.setMemAvailable(16384);  // capacity 328: contacts 1..327
  std::string shown;
  rig.band("20");
  rig.fields({"w1aw", "12", "a", "72", "ct"});
  rig.fkey(1);
  rig.b.call([&](Machine& m) { shown = screenText(m, 1, 1, 10); });
  rig.b.advance(2000);
  rig.quit();
  const ProgramExit end = rig.run();
  ASSERT_FALSE(end.scriptEnded) << rig.screen();
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(shown, "Error -2  ");
  EXPECT_EQ(rig.lg.contest.qsoCount, 327);
  // Rewritten at the end with the first contact's multiplier number and the last one's off
  // time, and nothing added.
  full.replace(47, 2, " 1");
  full.replace(326 * sizeof(ContactRecord) + offsetof(ContactRecord, offTime), 4, "2100");
  EXPECT_EQ(readLog(), full);
}

TEST(Logging, AnEndNotAskedForWritesTheWholeLogWithoutAWord) {
  test::LoggerRig rig;
  rig.band("20");
  rig.fields({"w1aw", "12", "a", "72", "ct"});
  rig.fkey(1);
  std::string afterSave, shown;
  int64_t tookMs = -1;
  rig.b.call([&](Machine& m) {
    fs::remove("ss.dat");  // whatever happened to the file, the store still has the log
    ASSERT_TRUE(m.emergencySave);
    const int64_t before = rig.b.elapsedMs();
    m.emergencySave();
    tookMs = rig.b.elapsedMs() - before;
    afterSave = readLog();
    shown = screenText(m, 1, 1, 80);
  });
  // When even that write fails there is nobody to tell: no screen, no wait.
  rig.b.call([&](Machine& m) {
    fs::remove("ss.dat");
    fs::create_directory("ss.dat");
    const int64_t before = rig.b.elapsedMs();
    m.emergencySave();
    tookMs += rig.b.elapsedMs() - before;
    shown += screenText(m, 1, 1, 80);
    fs::remove("ss.dat");
  });
  rig.quit();
  ASSERT_EQ(rig.run().code, 0);
  // As the orderly end keeps it: the off time on the last contact.
  EXPECT_EQ(afterSave, logged("20", "W1AW", "12", "A", "72", "CT", 1, "2100", " 1", "2100"));
  EXPECT_EQ(tookMs, 0);
  EXPECT_EQ(shown.find("Error"), std::string::npos) << shown;
}

TEST(Logging, ALogThatCannotBeReadEndsTheStartWithCodeOne) {
  fs::create_directory("ss.dat");
  test::LoggerRig rig;
  std::string shown;
  rig.b.call([&](Machine& m) { shown = screenText(m, 1, 1, 80); });
  const ProgramExit end = rig.run();
  EXPECT_FALSE(end.scriptEnded);
  EXPECT_EQ(end.code, 1);
  EXPECT_EQ(shown.substr(0, 64),
            "Error reading ss.dat: Is a directory. The log is not started.   ");
  EXPECT_TRUE(fs::is_directory("ss.dat"));
}

// The start ends nothing itself: it says why it cannot go on and gives the code back to
// the loop, which ends the program with it (the test above).
TEST(Logging, AStartThatCannotReadTheLogGivesItsExitCodeBackToTheLoop) {
  fs::create_directory("ss.dat");
  test::LoggerRig rig;
  StartUp started;
  bool returned = false;
  const ProgramExit end = rig.run([&] {
    started = startUp(rig.lg);
    returned = true;
  });
  EXPECT_TRUE(returned);
  EXPECT_FALSE(end.scriptEnded);
  EXPECT_FALSE(started.started);
  EXPECT_EQ(started.exitCode, 1);
  // Nothing after the load ran: no end not asked for would save over the log.
  EXPECT_FALSE(rig.m.emergencySave);
}

// A log that cannot even be created: the working directory is gone (a permission would
// not stop root). The start goes on with an empty log and says why.
TEST(Logging, ALogThatCannotBeCreatedIsShownAndTheStartGoesOnWithAnEmptyLog) {
  const fs::path home = fs::current_path();
  fs::create_directory("gone");
  fs::current_path("gone");
  ASSERT_EQ(::rmdir((home / "gone").c_str()), 0);
  test::LoggerRig rig;
  std::string shown, prompt;
  rig.b.call([&](Machine& m) {
    shown = screenText(m, 1, 1, 80);
    fs::current_path(home);  // the end may write again
  });
  rig.b.advance(2000);
  rig.utcDialogue();  // an empty log is a new contest
  rig.b.call([&](Machine& m) { prompt = screenText(m, 22, 7, 67); });
  rig.band("20");
  rig.quit();
  const ProgramExit end = rig.run();
  fs::current_path(home);
  ASSERT_FALSE(end.scriptEnded) << rig.screen();
  EXPECT_EQ(end.code, 0);
  const std::string said = "Error creating ss.dat: No such file or directory";
  EXPECT_EQ(shown, said + std::string(80 - said.size(), ' '));
  EXPECT_EQ(rig.lg.contest.qsoCount, 0);
  const std::string bandPrompt =
      "                Enter Current Band  (10,15,20,40,80,160)            ";
  EXPECT_EQ(prompt, bandPrompt.substr(0, 67));
}

struct Fault {
  const char* name;
  void (*make)(Machine&);  // ss.dat refuses writes from now on
  const char* reason;
};

const Fault kFaults[] = {
    {"directory", [](Machine&) { fs::create_directory("ss.dat"); }, "Is a directory"},
    {"diskFull",
     [](Machine& m) {
       fs::copy_file("ss.keep", "ss.dat");
       m.fileFaults->fail(FileCall::Write, 1, ENOSPC, "ss.dat", 0, 1000);
     },
     "No space left on device"},
};

class WriteFailure : public ::testing::TestWithParam<Fault> {};

TEST_P(WriteFailure, IsShownTheContactStaysAndTheOrderlyEndWritesItOnceCleared) {
  const Fault& fault = GetParam();
  test::LoggerRig rig;
  std::string onWrite, onEnd;
  rig.band("20");
  rig.fields({"w1aw", "12", "a", "72", "ct"});
  rig.fkey(1);
  rig.b.call([&](Machine& m) {
    fs::rename("ss.dat", "ss.keep");
    fault.make(m);
  });
  rig.fields({"K1abc", "5", "b", "99", "ema"});
  rig.fkey(1);
  rig.b.call([&](Machine& m) { onWrite = screenText(m, 1, 1, 80); });
  rig.b.advance(2000);
  rig.quit();          // the write-back fails too: the program goes on
  rig.b.advance(300);  // past the question's tone
  rig.b.call([&](Machine& m) { onEnd = screenText(m, 1, 1, 80); });
  rig.b.advance(2000);
  rig.b.call([&](Machine& m) {
    fs::remove("ss.dat");
    fs::rename("ss.keep", "ss.dat");
    m.fileFaults->planned.clear();
  });
  rig.quit();
  const ProgramExit end = rig.run();
  ASSERT_FALSE(end.scriptEnded) << rig.screen();
  EXPECT_EQ(end.code, 0);
  const std::string reason = fault.reason;
  EXPECT_EQ(onWrite.substr(0, 34 + reason.size()), "Error writing record 2 to ss.dat: " + reason);
  EXPECT_EQ(onEnd.substr(0, 22 + reason.size()), "Error writing ss.dat: " + reason);
  EXPECT_EQ(rig.lg.contest.qsoCount, 2);
  // The off time stamped by the end that failed stays.
  EXPECT_EQ(readLog(),
            kFirst + logged("20", "K1ABC", "5", "B", "99", "EMA", 2, "2100", " 2", "2100"));
}

struct FaultName {
  std::string operator()(const ::testing::TestParamInfo<Fault>& test) const {
    return test.param.name;
  }
};

INSTANTIATE_TEST_SUITE_P(Faults, WriteFailure, ::testing::ValuesIn(kFaults), FaultName());

// A list of the sections that would not sort at a key that sorts it: the program cannot
// trust its multipliers, so the bell rings, the code is shown and the program ends with 1,
// nothing written after it. The list is made two-dimensional, which the sort refuses.
TEST(Logging, ASortThatFailsAtAKeyRingsTheBellShowsTheCodeAndStops) {
  for (const int key : {2, 3, 10}) {
    SCOPED_TRACE("F" + std::to_string(key));
    const fs::path folder = fs::current_path() / ("f" + std::to_string(key));
    fs::create_directory(folder);
    fs::current_path(folder);
    test::LoggerRig rig;
    rig.band("20");
    rig.fields({"w1aw", "12", "a", "72", "ct"});
    rig.fkey(1);
    rig.fields({"K1abc", "5", "b", "99", "ema"});
    rig.fkey(1);
    rig.b.call([&](Machine&) { rig.lg.contest.workedSections.dimensions = 2; });
    rig.fkey(key);
    const ProgramExit end = rig.run();
    EXPECT_FALSE(end.scriptEnded) << rig.screen();
    EXPECT_EQ(end.code, 1);
    EXPECT_GE(rig.b.bells, 1);
    EXPECT_EQ(screenText(rig.m, 1, 1, 3), "-3 ");
    EXPECT_FALSE(fs::exists("sweeps.txt"));
    fs::current_path(folder.parent_path());
  }
}

// The call index is made in the pump's turns after the logging screen is up, while the
// band is asked for: not in the start-up itself, and whole before the first call is typed.
TEST(Logging, TheCallIndexIsMadeWhileTheFirstScreenIsRead) {
  {
    test::LoggerRig first;
    logThree(first);
    first.run();
  }
  test::LoggerRig rig;
  bool builtAtStart = true, builtAtBand = false;
  int32_t through = 0;
  rig.b.advance(10);  // the band asked for, and no key yet
  rig.b.call([&](Machine&) {
    builtAtBand = rig.lg.contest.calls.built;
    through = rig.lg.contest.calls.through;
  });
  rig.band("20");
  rig.b.text("w1aw");
  rig.enter();
  rig.b.advance(3000);
  rig.quit();
  const ProgramExit end = rig.run([&] {
    const StartUp started = startUp(rig.lg);
    builtAtStart = rig.lg.contest.calls.built;
    while (started.started && mainLoopPass(rig.lg).goOn) {
    }
  });
  EXPECT_FALSE(end.scriptEnded) << rig.screen();
  EXPECT_FALSE(builtAtStart);
  EXPECT_TRUE(builtAtBand);
  EXPECT_EQ(through, 3);
  EXPECT_EQ(rig.lg.contest.qsoCount, 3);
}

}  // namespace
}  // namespace sslog
