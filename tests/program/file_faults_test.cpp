// Every path that writes a file, failed by the headless machine's fault plan as a full
// disk, a failing disk, a read-only file system, a file-size limit or a denied permission
// would fail it: the failure is shown with the system's reason, the file is left whole, and
// once the fault is gone the next write puts everything in place.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "logger_fixture.h"
#include "platform/files.h"
#include "temp_dir.h"

namespace sslog {
namespace {

namespace fs = std::filesystem;
constexpr size_t kRecord = sizeof(ContactRecord);

std::string readFile(const char* name) {
  std::string data;
  fileReadAll(name, data);
  return data;
}

// Whole records only, each carrying its own number as myNumber: no piece of a record, no
// hole of NUL bytes. The calls, in record order.
std::vector<std::string> wholeRecordCalls(const std::string& log) {
  std::vector<std::string> calls;
  EXPECT_EQ(log.size() % kRecord, 0u) << "a piece of a record";
  EXPECT_EQ(log.find('\0'), std::string::npos) << "a hole";
  for (size_t at = 0; at + kRecord <= log.size(); at += kRecord) {
    const std::string number = " " + std::to_string(at / kRecord + 1);
    EXPECT_EQ(log.substr(at + offsetof(ContactRecord, myNumber), number.size()), number);
    std::string call = log.substr(at + offsetof(ContactRecord, call), 10);
    call.erase(call.find_last_not_of(' ') + 1);
    calls.push_back(call);
  }
  return calls;
}

void logOne(test::LoggerRig& rig, const char* call) {
  rig.fields({call, "12", "a", "72", "ct"});
  rig.fkey(1);
}

// The row-1 text of the error screen a step shows, caught while it waits.
void catchScreen(test::LoggerRig& rig, std::string& shown) {
  rig.b.call([&shown](Machine& m) { shown = screenText(m, 1, 1, 80); });
  rig.b.advance(2000);
}

// A full disk in the middle of a record's write used to leave that piece of it in ss.dat,
// which then loaded as a contact without time or date; and the next contact, once space
// came back, was written past the failed one's place, a hole of NUL bytes that loaded as
// an empty contact. Now the piece is cut off and the missing record goes first.
TEST(DiskFull, AFailedRecordLeavesNoPieceAndTheNextWriteLeavesNoHole) {
  test::LoggerRig rig;
  std::string shown, afterFailure;
  rig.band("20");
  logOne(rig, "w1aw");
  rig.b.call([](Machine& m) { m.fileFaults->fail(FileCall::Write, 1, ENOSPC, "ss.dat", 29); });
  logOne(rig, "k1abc");
  catchScreen(rig, shown);
  rig.b.call([&](Machine&) { afterFailure = readFile("ss.dat"); });
  logOne(rig, "n2xyz");
  rig.b.call([](Machine& m) { m.fileFaults->planned.clear(); });
  rig.quit();
  const ProgramExit end = rig.run();
  ASSERT_FALSE(end.scriptEnded) << rig.screen();
  EXPECT_EQ(shown.substr(0, 57), "Error writing record 2 to ss.dat: No space left on device");
  EXPECT_EQ(afterFailure.size(), kRecord);  // contact 1 alone, as before the failure
  EXPECT_EQ(wholeRecordCalls(afterFailure), std::vector<std::string>{"W1AW"});
  // What a crash right after the next F1 would leave: both contacts in place.
  EXPECT_EQ(wholeRecordCalls(readFile("ss.dat")),
            (std::vector<std::string>{"W1AW", "K1ABC", "N2XYZ"}));
}

// The full rewrite at the end fails part of the way through its write: the file is as
// it was before it, record for record, never longer than the log.
TEST(DiskFull, AFailedRewriteLeavesTheFileAsItWas) {
  test::LoggerRig rig;
  std::string before, after, shown;
  rig.band("20");
  logOne(rig, "w1aw");
  logOne(rig, "k1abc");
  rig.b.call([&](Machine& m) {
    before = readFile("ss.dat");
    m.fileFaults->fail(FileCall::Write, 1, ENOSPC, "ss.dat", 60);
  });
  rig.quit();
  rig.b.advance(300);
  catchScreen(rig, shown);
  rig.b.call([&](Machine&) { after = readFile("ss.dat"); });
  rig.quit();
  const ProgramExit end = rig.run();
  ASSERT_FALSE(end.scriptEnded) << rig.screen();
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(shown.substr(0, 45), "Error writing ss.dat: No space left on device");
  EXPECT_EQ(after, before);
  EXPECT_EQ(wholeRecordCalls(readFile("ss.dat")), (std::vector<std::string>{"W1AW", "K1ABC"}));
}

// One write path: what it does to the log, the message its failure shows, the file that
// must be left as it was, and what must hold once a second try has gone through.
struct WritePath {
  const char* name;
  const char* file;  // the file the fault plan aims at
  std::vector<FileCall> calls;
  void (*act)(test::LoggerRig&);    // the step whose write fails
  void (*again)(test::LoggerRig&);  // the same asked for again, with the fault gone
  const char* message;              // what the error screen starts with
  const char* lands;                // what the file holds after the second try ("": any)
};

void logSecond(test::LoggerRig& rig) { logOne(rig, "k1abc"); }
void logThird(test::LoggerRig& rig) { logOne(rig, "n2xyz"); }
// F4: the last contact's check typed over.
void editWithF4(test::LoggerRig& rig) {
  rig.fkey(4);
  for (int i = 0; i < 3; ++i) rig.enter();
  rig.b.text("73");
  rig.fkey(1);
}
// F5 on contact 1: its section typed over.
void editWithF5(test::LoggerRig& rig) {
  rig.fkey(5);
  rig.b.text("1");
  rig.enter();
  for (int i = 0; i < 4; ++i) rig.enter();
  rig.b.text("RI");
  rig.fkey(1);
}
void stop(test::LoggerRig& rig) {
  rig.quit();
  rig.b.advance(300);
}
void writeSheet(test::LoggerRig& rig) { rig.fkey(10); }

const std::vector<FileCall> kRecordCalls = {FileCall::Open, FileCall::Write, FileCall::Sync};

const WritePath kPaths[] = {
    {"F1", "ss.dat", kRecordCalls, logSecond, logThird,
     "Error writing record 2 to ss.dat: ", "N2XYZ"},
    // Precedence A, then the new check.
    {"F4", "ss.dat", kRecordCalls, editWithF4, editWithF4,
     "Error writing record 1 to ss.dat: ", "A73"},
    {"F5", "ss.dat", kRecordCalls, editWithF5, editWithF5,
     "Error writing record 1 to ss.dat: ", "RI "},
    // The end that went through stamped the off time, at the end's 21:00.
    {"rewrite", "ss.dat", kRecordCalls, stop, stop, "Error writing ss.dat: ", "21002100"},
    {"airtime", "airtime.dat", kRecordCalls, stop, stop, "Error writing airtime.dat: ", ""},
    {"sheet",
     "sweeps.txt",
     {FileCall::Open, FileCall::Write, FileCall::Rename},
     writeSheet,
     writeSheet,
     "Error writing sweeps.txt: ",
     "K1ABC"},
};

const int kErrors[] = {ENOSPC, EIO, EROFS, EFBIG, EACCES};

const char* callName(FileCall c) {
  switch (c) {
    case FileCall::Open:
      return "open";
    case FileCall::Write:
      return "write";
    case FileCall::Sync:
      return "sync";
    case FileCall::Rename:
      return "rename";
    case FileCall::Lock:
      return "lock";
  }
  return "?";
}

class EveryWritePath : public ::testing::TestWithParam<WritePath> {};

TEST_P(EveryWritePath, FailsWithTheSystemsReasonLeavesTheFileWholeAndWritesOnTheNextTry) {
  const WritePath& path = GetParam();
  for (const FileCall call : path.calls) {
    for (const int error : kErrors) {
      SCOPED_TRACE(std::string(callName(call)) + " " + std::strerror(error));
      test::TempDir dir;
      test::LoggerRig rig;
      std::string before, after, shown;
      rig.band("20");
      logOne(rig, "w1aw");
      rig.fkey(10);  // a sheet to keep
      if (std::string(path.name) == "sheet") logSecond(rig);
      rig.b.call([&](Machine& m) {
        before = readFile(path.file);
        // Only the first of the calls fails: the second try goes through.
        m.fileFaults->fail(call, 1, error, path.file, 20);
      });
      path.act(rig);
      catchScreen(rig, shown);
      rig.b.call([&](Machine& m) {
        after = readFile(path.file);
        m.fileFaults->planned.clear();
      });
      path.again(rig);
      rig.quit();
      const ProgramExit end = rig.run();
      ASSERT_FALSE(end.scriptEnded) << rig.screen();
      EXPECT_EQ(end.code, 0);
      const std::string said = path.message + std::string(std::strerror(error));
      EXPECT_EQ(shown.substr(0, said.size()), said);
      // A sync that fails comes after the bytes went out: they may stay, but whole.
      if (call != FileCall::Sync) {
        EXPECT_EQ(after, before);
      }
      EXPECT_FALSE(fs::exists("sweeps.txt.new"));
      const std::vector<std::string> calls = wholeRecordCalls(readFile("ss.dat"));
      ASSERT_GE(calls.size(), 1u);
      EXPECT_EQ(calls[0], "W1AW");
      EXPECT_NE(readFile(path.file).find(path.lands), std::string::npos) << readFile(path.file);
      if (std::string(path.name) == "F1") {
        EXPECT_EQ(calls, (std::vector<std::string>{"W1AW", "K1ABC", "N2XYZ"}));
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, EveryWritePath, ::testing::ValuesIn(kPaths),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
}  // namespace sslog
