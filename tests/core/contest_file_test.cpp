// ss.dat: loading it into the store, writing one record, writing them all back, and the
// failures of each.
#include "core/contest_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/store_access.h"
#include "core/store_sizing.h"
#include "logger_fixture.h"
#include "screens/screens.h"
#include "temp_dir.h"
#include "toolkit/screen_image.h"
#include "toolkit/text_output.h"

namespace sslog {
namespace {

// The start's read of ss.dat, its memory given back at once: whether the file can be read.
FileResult preloadOnly() {
  ContestPreload pre;
  return preloadContestFile("ss.dat", pre);
}

namespace fs = std::filesystem;

// Record n of a test log: its call is "C" and the number, the rest marks the record too.
std::string testRecord(int n) {
  std::string r(49, '.');
  const std::string call = "C" + std::to_string(n);
  r.replace(4, 10, call + std::string(10 - call.size(), ' '));
  return r;
}

std::string recordBytes(const ContactRecord& r) {
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

ContactRecord fromBytes(const std::string& bytes) {
  ContactRecord r = blankRecord();
  std::memcpy(&r, bytes.data(), std::min(bytes.size(), sizeof r));
  return r;
}

class ContestFileTest : public ::testing::Test {
 protected:
  void SetUp() override { createRecordStore(rig.lg); }
  std::string stored(int32_t n) {
    ContactRecord r = blankRecord();
    EXPECT_EQ(getRecord(rig.lg, r, n), 0) << n;
    return recordBytes(r);
  }
  test::LoggerRig rig;
};

// The journal the logger writes beside ss.dat is the one the export and the README name.
TEST(ContestJournal, IsNamedAfterTheLog) {
  EXPECT_EQ(contestJournal(kContestFile), kJournalFile);
  EXPECT_EQ(contestCutAside(kContestFile), kCutAsideFile);
  EXPECT_EQ(contestJournal("logs/w1xyz.dat"), "logs/w1xyz.jnl");
  EXPECT_EQ(contestJournal("a.b/log"), "a.b/log.jnl");
}

TEST_F(ContestFileTest, TheCountIsTheLengthOver49RoundedAndAShortLastRecordIsBlankFilled) {
  struct Case {
    int bytes;
    int32_t count;
  };
  // 12280 bytes: the last record's blanks run on past the file's last page.
  const Case cases[] = {{0, 0},  {3 * 49, 3}, {3 * 49 + 20, 3}, {3 * 49 + 30, 4},
                        {24, 0}, {25, 1},     {12280, 251}};
  for (const Case& c : cases) {
    std::string data;
    for (int n = 1; static_cast<int>(data.size()) < c.bytes; ++n) data += testRecord(n);
    data.resize(static_cast<size_t>(c.bytes));
    ASSERT_TRUE(fileReplace("ss.dat", data).ok());
    ASSERT_TRUE(loadContestData(rig.lg).ok());
    EXPECT_EQ(rig.lg.contest.qsoCount, c.count) << c.bytes;
    for (int32_t n = 1; n <= c.count; ++n) {
      std::string expected = data.substr(static_cast<size_t>(n - 1) * 49, 49);
      expected.resize(49, ' ');  // the bytes the file has, then blanks
      EXPECT_EQ(stored(n), expected) << c.bytes << " bytes, record " << n;
    }
  }
}

// Whether the process has the file mapped, as /proc/self/maps lists it: it never should.
bool fileMapped(const fs::path& file) {
  std::ifstream maps("/proc/self/maps");
  const std::string name = fs::absolute(file).string();
  std::string line;
  while (std::getline(maps, line)) {
    if (line.size() >= name.size() &&
        line.compare(line.size() - name.size(), name.size(), name) == 0)
      return true;
  }
  return false;
}

// The store's memory is its own copy of the file, never the file mapped in: the store's
// writes stay its own until the program writes the file, and another program that cuts the
// file short or writes other contacts into it changes nothing in the store.
TEST_F(ContestFileTest, TheLoadReadsTheFileIntoTheStoresOwnMemory) {
  std::string data;
  for (int n = 1; n <= 300; ++n) data += testRecord(n);
  ASSERT_TRUE(fileReplace("ss.dat", data).ok());
  ASSERT_TRUE(preloadContestFile("ss.dat", rig.lg.contest.preload).ok());
  EXPECT_FALSE(fileMapped("ss.dat"));
  ASSERT_TRUE(loadContestData(rig.lg).ok());
  ASSERT_EQ(rig.lg.contest.qsoCount, 300);
  EXPECT_FALSE(fileMapped("ss.dat"));
  ASSERT_EQ(putRecord(rig.lg, fromBytes(testRecord(9000)), 150), 0);
  EXPECT_EQ(stored(150), testRecord(9000));
  EXPECT_EQ(stored(301), std::string(49, ' '));  // past the file: the template
  std::string after;
  ASSERT_TRUE(fileReadAll("ss.dat", after).ok());
  EXPECT_EQ(after, data);
  ASSERT_EQ(::truncate("ss.dat", 0), 0);
  EXPECT_EQ(stored(300), testRecord(300));
  ASSERT_TRUE(fileReplace("ss.dat", std::string(data.size(), 'x')).ok());
  EXPECT_EQ(stored(1), testRecord(1));
  EXPECT_EQ(stored(299), testRecord(299));
  EXPECT_EQ(releaseRecordStore(rig.lg), 0);
}

// A file that reads shorter than its size says is read for what it has: a sysfs attribute,
// a regular file of 4096 bytes by its size that reads as one short line, is 84 records of
// that line and blanks.
TEST_F(ContestFileTest, AFileThatReadsShorterThanItsSizeIsItsBytesAndBlanks) {
  const char* const candidates[] = {"/sys/devices/system/cpu/online", "/sys/kernel/uevent_seqnum"};
  const char* name = nullptr;
  for (const char* c : candidates) {
    if (name == nullptr && fs::is_regular_file(c) && fs::file_size(c) == 4096) name = c;
  }
  if (name == nullptr) GTEST_SKIP() << "no sysfs attribute to read here";
  std::string text;
  ASSERT_TRUE(fileReadAll(name, text).ok());
  ASSERT_LT(text.size(), 49u);
  ASSERT_TRUE(preloadContestFile(name, rig.lg.contest.preload).ok());
  EXPECT_EQ(rig.lg.contest.preload.records, 84);
  ASSERT_TRUE(loadContestData(rig.lg).ok());
  ASSERT_EQ(rig.lg.contest.qsoCount, 84);
  EXPECT_EQ(stored(1), text + std::string(49 - text.size(), ' '));
  EXPECT_EQ(stored(84), std::string(49, ' '));
}

TEST_F(ContestFileTest, LoadingPutsContactNIntoElementNAndCreatesAMissingFile) {
  ASSERT_FALSE(fs::exists("ss.dat"));
  ASSERT_TRUE(loadContestData(rig.lg).ok());
  EXPECT_EQ(rig.lg.contest.qsoCount, 0);
  EXPECT_TRUE(fs::exists("ss.dat"));
  EXPECT_EQ(fs::file_size("ss.dat"), 0u);

  ASSERT_TRUE(fileReplace("ss.dat", testRecord(1) + testRecord(2) + testRecord(3)).ok());
  ASSERT_TRUE(loadContestData(rig.lg).ok());
  EXPECT_EQ(rig.lg.contest.qsoCount, 3);
  EXPECT_EQ(stored(0), std::string(49, ' '));  // element 0 holds no contact
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(stored(n), testRecord(n));
}

TEST_F(ContestFileTest, TheStarFieldIsShownWhileTheLogIsReadAndThenTakenAway) {
  ASSERT_TRUE(fileReplace("ss.dat", testRecord(1)).ok());
  rig.lg.params.Row = 19;
  rig.lg.params.Column = 46;
  rig.lg.params.TextAttr = 0x1B;
  PrintAt(rig.tk, "W1AW", rig.lg.params);
  const std::vector<uint8_t> before = rig.m.video.mem;
  const int presentsBefore = rig.b.presents;
  ASSERT_TRUE(loadContestData(rig.lg).ok());
  EXPECT_EQ(rig.m.video.mem, before);
  // The star field went out to the screen before the file was read, though the load itself
  // never waits.
  EXPECT_EQ(rig.b.presents, presentsBefore + 1);
  // The load leaves no wait to look in, but the display's work area still holds the last
  // picture it put on the screen: the star field, cell for cell.
  test::LoggerRig shown;
  StarFieldScreen(shown.tk, 0, 0);
  const ScreenImageState& st = rig.tk.imageState;
  for (size_t i = 0; i < 80 * 25; ++i) {
    ASSERT_EQ(DecodedChar(st, i), shown.m.video.mem[2 * i]) << "cell " << i;
    ASSERT_EQ(DecodedAttr(st, i), shown.m.video.mem[2 * i + 1]) << "cell " << i;
  }
}

TEST_F(ContestFileTest, AFileBiggerThanOneReadBlockLoadsWhole) {
  std::string data;
  for (int n = 1; n <= 50000; ++n) data += testRecord(n);
  ASSERT_TRUE(fileReplace("ss.dat", data).ok());
  ASSERT_TRUE(loadContestData(rig.lg).ok());
  ASSERT_EQ(rig.lg.contest.qsoCount, 50000);
  for (int n : {1, 21399, 21400, 21401, 42800, 42801, 50000}) EXPECT_EQ(stored(n), testRecord(n));
}

TEST_F(ContestFileTest, ALogThatCannotBeReadIsAnErrorNotAnEmptyLog) {
  fs::create_directory("ss.dat");
  const FileResult checked = preloadOnly();
  EXPECT_FALSE(checked.ok());
  EXPECT_EQ(checked.message, "Is a directory");
  rig.lg.contest.qsoCount = 7;
  EXPECT_FALSE(loadContestData(rig.lg).ok());
  EXPECT_EQ(rig.lg.contest.qsoCount, 0);
  // A missing file is no error, and a readable one passes.
  fs::remove("ss.dat");
  EXPECT_TRUE(preloadOnly().ok());
  ASSERT_TRUE(fileReplace("ss.dat", testRecord(1)).ok());
  EXPECT_TRUE(preloadOnly().ok());
}

// Read before the terminal is taken, the log is not read again at the load: what the file
// says afterwards does not matter, the store holds what was read, its last record cut
// short filled with blanks.
TEST_F(ContestFileTest, APreloadedLogIsTheOneLoadedWithoutASecondRead) {
  const std::string data = testRecord(1) + testRecord(2) + testRecord(3).substr(0, 30);
  ASSERT_TRUE(fileReplace("ss.dat", data).ok());
  ASSERT_TRUE(preloadContestFile("ss.dat", rig.lg.contest.preload).ok());
  ASSERT_TRUE(fileReplace("ss.dat", testRecord(7)).ok());
  ASSERT_TRUE(loadContestData(rig.lg).ok());
  EXPECT_EQ(rig.lg.contest.qsoCount, 3);
  EXPECT_EQ(stored(1), testRecord(1));
  EXPECT_EQ(stored(3), testRecord(3).substr(0, 30) + std::string(19, ' '));
  EXPECT_EQ(stored(0), std::string(49, ' '));
  EXPECT_FALSE(rig.lg.contest.preload.done);  // taken: the next load reads the file again
  ASSERT_TRUE(loadContestData(rig.lg).ok());
  EXPECT_EQ(rig.lg.contest.qsoCount, 1);
  EXPECT_EQ(stored(1), testRecord(7));
}

TEST_F(ContestFileTest, WritingARecordPutsItAtItsNumber) {
  ContactRecord r = blankRecord();
  setField(r.call, "W1AW");
  ASSERT_TRUE(writeRecord(rig.lg, r, 2).ok());
  setField(r.call, "K1ABC");
  ASSERT_TRUE(writeRecord(rig.lg, r, 1).ok());
  std::string data;
  ASSERT_TRUE(fileReadAll("ss.dat", data).ok());
  ASSERT_EQ(data.size(), 98u);
  EXPECT_EQ(data.substr(4, 10), "K1ABC     ");
  EXPECT_EQ(data.substr(49 + 4, 10), "W1AW      ");
}

TEST_F(ContestFileTest, AFailedWriteShowsTheSystemsReasonForTwoSeconds) {
  fs::create_directory("ss.dat");
  std::string shown;
  rig.b.call([&](Machine& m) { shown = screenText(m, 1, 1, 80); });
  FileResult r;
  const int64_t before = rig.b.elapsedMs();
  rig.run([&] { r = writeRecord(rig.lg, blankRecord(), 4); });
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(shown.substr(0, 52), "Error writing record 4 to ss.dat: Is a directory    ");
  EXPECT_GE(rig.b.elapsedMs() - before, 2000);
}

TEST_F(ContestFileTest, WritingAllBackTakesEveryContactFromTheStore) {
  // The file holds stale copies (blank multiplier numbers); the store has the truth.
  std::string data;
  for (int n = 1; n <= 5; ++n) data += testRecord(n);
  ASSERT_TRUE(fileReplace("ss.dat", data + testRecord(99)).ok());
  ASSERT_TRUE(loadContestData(rig.lg).ok());
  rig.lg.contest.qsoCount = 5;
  for (int n = 1; n <= 5; ++n) {
    std::string fresh = testRecord(n);
    fresh.replace(47, 2, std::to_string(n) + " ");
    ASSERT_EQ(putRecord(rig.lg, fromBytes(fresh), n), 0);
  }
  ASSERT_TRUE(writeAllRecords(rig.lg, true).ok());
  std::string back;
  ASSERT_TRUE(fileReadAll("ss.dat", back).ok());
  ASSERT_EQ(back.size(), 6u * 49);  // not cut: record 6 stays as it was
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(back.substr(static_cast<size_t>(n - 1) * 49 + 47, 2), std::to_string(n) + " ");
  }
  EXPECT_EQ(back.substr(5 * 49), testRecord(99));
}

// The rewrite at the end used to write every record in place, 49 MB for a full log, each
// one open to a power loss in the middle of it: only the records the file does not hold as
// the store does are written now (through the journal), and the ones the file lacks.
TEST_F(ContestFileTest, WritingAllBackWritesOnlyWhatTheFileDoesNotHold) {
  std::string data;
  for (int n = 1; n <= 6; ++n) data += testRecord(n);
  ASSERT_TRUE(fileReplace("ss.dat", data).ok());
  ASSERT_TRUE(loadContestData(rig.lg).ok());
  // Records 2 and 3 changed in the store; 7 to 9 not in the file yet.
  rig.lg.contest.qsoCount = 9;
  for (const int n : {2, 3, 7, 8, 9}) {
    std::string fresh = testRecord(n);
    fresh.replace(47, 2, "x ");
    ASSERT_EQ(putRecord(rig.lg, fromBytes(fresh), n), 0);
  }
  std::string before;
  ASSERT_TRUE(fileReadAll("ss.dat", before).ok());
  rig.b.fileFaults.tracing = true;
  ASSERT_TRUE(writeAllRecords(rig.lg, true).ok());
  std::vector<std::pair<int64_t, size_t>> written;
  for (const FileOp& op : rig.b.fileFaults.trace) {
    if (op.kind == FileOp::Write && op.name == "ss.dat")
      written.emplace_back(op.offset, op.bytes.size());
  }
  EXPECT_EQ(written, (std::vector<std::pair<int64_t, size_t>>{{49, 2 * 49}, {6 * 49, 3 * 49}}));
  std::string back;
  ASSERT_TRUE(fileReadAll("ss.dat", back).ok());
  ASSERT_EQ(back.size(), 9u * 49);
  for (int n = 1; n <= 9; ++n) {
    const bool changed = n == 2 || n == 3 || n >= 7;
    EXPECT_EQ(back.substr(static_cast<size_t>(n - 1) * 49 + 47, 2), changed ? "x " : "..") << n;
  }
  EXPECT_FALSE(fs::exists("ss.jnl"));
  // Written back again with nothing changed: nothing is written.
  rig.b.fileFaults.trace.clear();
  ASSERT_TRUE(writeAllRecords(rig.lg, true).ok());
  for (const FileOp& op : rig.b.fileFaults.trace) EXPECT_NE(op.kind, FileOp::Write) << op.name;
}

TEST(ContestFileWriteBack, ARecordTheStoreCannotGiveIsLeftAsTheFileHasIt) {
  test::LoggerRig rig;
  rig.b.setMemAvailable(16384);  // one page: capacity 328, contacts 1..327
  createRecordStore(rig.lg);
  ASSERT_EQ(rig.lg.contest.capacity, 328);
  std::string data;
  for (int n = 1; n <= 329; ++n) data += testRecord(n);
  ASSERT_TRUE(fileReplace("ss.dat", data).ok());
  // What the screen showed before the load is back after it, error screen and all.
  rig.lg.params.Row = 1;
  rig.lg.params.Column = 1;
  rig.lg.params.TextAttr = 0x1E;
  PrintAt(rig.tk, "before the load", rig.lg.params);
  const std::string screenBefore = screenRowsText(rig.m);
  const std::string attrsBefore = screenAttrHex(rig.m, 1, 1, 2000);
  std::string firstError;
  rig.b.call([&](Machine& m) { firstError = screenText(m, 1, 1, 30); });
  int64_t loadMs = 0;
  rig.run([&] {
    const int64_t before = rig.b.elapsedMs();
    ASSERT_TRUE(loadContestData(rig.lg).ok());
    loadMs = rig.b.elapsedMs() - before;
  });
  // Contacts 328 and 329 do not fit: the first refused put is shown, once, for 2 seconds;
  // the second would fail the same way.
  EXPECT_EQ(firstError, "Error -2" + std::string(22, ' '));
  EXPECT_EQ(screenRowsText(rig.m), screenBefore);
  EXPECT_EQ(screenAttrHex(rig.m, 1, 1, 2000), attrsBefore);
  EXPECT_GE(loadMs, 2000);
  EXPECT_LT(loadMs, 4000);
  ASSERT_EQ(rig.lg.contest.qsoCount, 329);
  ContactRecord changed = fromBytes(testRecord(1));
  setField(changed.call, "NEW");
  ASSERT_EQ(putRecord(rig.lg, changed, 1), 0);
  FileResult r;
  int64_t writeMs = 0;
  rig.run([&] {
    const int64_t before = rig.b.elapsedMs();
    r = writeAllRecords(rig.lg, true);
    writeMs = rig.b.elapsedMs() - before;
  });
  EXPECT_TRUE(r.ok());
  EXPECT_GE(writeMs, 2000);  // "Error getting record -2", once
  EXPECT_LT(writeMs, 4000);
  std::string back;
  ASSERT_TRUE(fileReadAll("ss.dat", back).ok());
  ASSERT_EQ(back.size(), data.size());
  EXPECT_EQ(back.substr(4, 10), "NEW       ");
  EXPECT_EQ(back.substr(49, 327 * 49 - 49), data.substr(49, 327 * 49 - 49));
  EXPECT_EQ(back.substr(327 * 49), data.substr(327 * 49));  // neither dropped nor overwritten
}

TEST(ContestFileWriteBack, AFailureIsShownAndReported) {
  test::LoggerRig rig;
  createRecordStore(rig.lg);
  rig.lg.contest.qsoCount = 0;
  fs::create_directory("ss.dat");
  std::string shown;
  rig.b.call([&](Machine& m) { shown = screenText(m, 1, 1, 40); });
  FileResult r;
  rig.run([&] { r = writeAllRecords(rig.lg, true); });
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(shown, "Error writing ss.dat: Is a directory    ");
  // Without reporting, nothing is shown and no time passes.
  shown.clear();
  const int64_t before = rig.b.elapsedMs();
  EXPECT_FALSE(writeAllRecords(rig.lg, false).ok());
  EXPECT_EQ(rig.b.elapsedMs(), before);
}

}  // namespace
}  // namespace sslog
