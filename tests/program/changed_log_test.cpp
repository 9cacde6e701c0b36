// Another program changes ss.dat while the logger runs. The store holds the run's own copy
// of the log, so the contacts it shows and writes stay the run's whatever happens to the
// file; the logger's next write notices a file whose size or identity changed, says so on
// the message line and writes the store's whole log over it; the orderly end leaves the
// store's log in ss.dat, exactly as long as the log.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "core/store_access.h"
#include "logger_fixture.h"
#include "numbered_contacts.h"
#include "platform/files.h"

namespace sslog {
namespace {

constexpr int kContacts = 300;
constexpr size_t kRecord = sizeof(ContactRecord);
const std::string kChanged = "  ****  SS.DAT CHANGED outside the logger - log written whole  **** ";

std::string messageRow(const Machine& m) { return screenText(m, 22, 7, 68); }

// "" when the two logs are the same; else where they first differ, record by record, so that
// a failure names one record and not two logs of 15 KB.
std::string firstDifference(const std::string& actual, const std::string& expected) {
  if (actual == expected) return "";
  const size_t count = std::max(actual.size(), expected.size()) / kRecord + 1;
  for (size_t n = 0; n < count; ++n) {
    const std::string a = n * kRecord < actual.size() ? actual.substr(n * kRecord, kRecord) : "";
    const std::string e =
        n * kRecord < expected.size() ? expected.substr(n * kRecord, kRecord) : "";
    if (a != e) return "record " + std::to_string(n + 1) + ": [" + a + "], not [" + e + "]";
  }
  return "lengths " + std::to_string(actual.size()) + " and " + std::to_string(expected.size());
}

std::string readLog() {
  std::string data;
  EXPECT_TRUE(fileReadAll(kContestFile, data).ok());
  return data;
}

// Written over the file in place, as `cp other.dat ss.dat` does: the same file, cut to
// nothing and written again.
void rewriteInPlace(const std::string& data) {
  const int fd = ::open(kContestFile, O_WRONLY | O_TRUNC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, data.data(), data.size()), static_cast<ssize_t>(data.size()));
  ::close(fd);
}

// A new file put in its place, as an editor or `mv backup.dat ss.dat` does.
void replaceWith(const std::string& data) {
  ASSERT_TRUE(fileReplace("replacement.tmp", data).ok());
  ASSERT_EQ(::rename("replacement.tmp", kContestFile), 0);
}

enum class Change {
  None,
  CutToNothing,
  CutShort,
  RewrittenSameSize,
  ReplacedShorter,
  ReplacedLonger,
  Removed
};

struct ChangeCase {
  Change change;
  const char* what;
  bool noticed;  // its size or its identity differs from what the logger left
};

const ChangeCase kChanges[] = {
    {Change::CutToNothing, "truncate -s 0 ss.dat", true},
    {Change::CutShort, "cut to 100 records", true},
    {Change::RewrittenSameSize, "cp of another log as long", false},
    {Change::ReplacedShorter, "a backup of 100 records renamed over it", true},
    {Change::ReplacedLonger, "a log of 500 records renamed over it", true},
    {Change::Removed, "rm ss.dat", true},
};

void applyChange(Change change) {
  switch (change) {
    case Change::None:
      break;
    case Change::CutToNothing:
      ASSERT_EQ(::truncate(kContestFile, 0), 0);
      break;
    case Change::CutShort:
      ASSERT_EQ(::truncate(kContestFile, 100 * kRecord), 0);
      break;
    case Change::RewrittenSameSize:
      rewriteInPlace(test::otherStationLog(kContacts));
      break;
    case Change::ReplacedShorter:
      replaceWith(test::otherStationLog(100));
      break;
    case Change::ReplacedLonger:
      replaceWith(test::otherStationLog(500));
      break;
    case Change::Removed:
      ASSERT_EQ(::unlink(kContestFile), 0);
      break;
  }
}

enum class Write { F1, F4, F5, EndOnly };

struct WriteCase {
  Write write;
  const char* what;
};

const WriteCase kWrites[] = {
    {Write::F1, "F1 logs a contact"},
    {Write::F4, "F4 corrects the last contact"},
    {Write::F5, "F5 corrects contact 100"},
    {Write::EndOnly, "the orderly end is the next write"},
};

void scriptWrite(test::LoggerRig& rig, Write write) {
  switch (write) {
    case Write::F1:
      rig.fields({"w1new", "12", "a", "72", "ak"});
      rig.fkey(1);
      break;
    case Write::F4:  // his check, 50, made 73
      rig.fkey(4);
      for (int i = 0; i < 3; ++i) rig.enter();
      rig.b.text("73");
      rig.fkey(1);
      break;
    case Write::F5:  // its section, CT, made RI: a new multiplier, the rest renumbered
      rig.pickFromList(kContacts - 100);
      for (int i = 0; i < 4; ++i) rig.enter();
      rig.b.text("RI");
      rig.fkey(1);
      break;
    case Write::EndOnly:
      break;
  }
}

// Records 1..count as the store holds them.
std::string storeContents(Logger& lg, int count) {
  std::string all;
  for (int n = 1; n <= count; ++n) {
    ContactRecord r = blankRecord();
    EXPECT_EQ(getRecord(lg, r, n), 0) << n;
    all.append(reinterpret_cast<const char*>(&r), kRecord);
  }
  return all;
}

// The off time the end stamps on the run's last contact follows the clock, which the
// message's pause moves on: it is left out of the comparison.
std::string withoutOffTime(std::string log) {
  if (log.size() >= kRecord) log.replace(log.size() - kRecord + 34, 4, "    ");
  return log;
}

struct Outcome {
  std::string panel;           // rows 8..14 right after the change, once the screen is drawn again
  std::string fileAfterWrite;  // ss.dat right after the write (before the end)
  std::string storeAfterWrite;
  std::string message;  // the message line while the write's message holds
  int refusalTones = 0;
  std::string fileAtEnd;
  int exitCode = -1;
};

// A run on a log of 300 contacts: the band, the change, F7 and ESC (a screen over the
// panel and back, so that the panel is drawn again from the store), the write, the end.
Outcome runWith(Change change, Write write) {
  Outcome out;
  EXPECT_TRUE(fileReplace(kContestFile, test::numberedLog(kContacts)).ok());
  test::LoggerRig rig;
  EXPECT_TRUE(preloadContestFile(kContestFile, rig.lg.contest.preload).ok());
  rig.band("20");
  rig.b.call([&](Machine&) { applyChange(change); });
  rig.fkey(7);
  rig.esc();
  rig.b.call([&](Machine& m) {
    for (int row = 8; row <= 14; ++row) out.panel += screenText(m, row, 1, 80) + "\n";
  });
  scriptWrite(rig, write);
  if (write != Write::EndOnly) {
    // Past the message's tone, into the time it holds.
    rig.b.advance(1500);
    rig.b.call([&](Machine& m) { out.message = messageRow(m); });
    rig.b.call([&](Machine&) {
      out.fileAfterWrite = readLog();
      out.storeAfterWrite = storeContents(rig.lg, rig.lg.contest.qsoCount);
    });
  }
  rig.quit();
  const ProgramExit end = rig.run();
  EXPECT_FALSE(end.scriptEnded) << rig.screen();
  out.exitCode = end.code;
  for (const auto& tone : rig.b.tones) out.refusalTones += tone.first == 200 ? 1 : 0;
  out.fileAtEnd = readLog();
  return out;
}

TEST(ChangedLog, AnotherProgramsChangeNeverReachesTheStoreAndTheNextWriteMendsTheFile) {
  for (const WriteCase& w : kWrites) {
    // The same run with the file left alone: what the store holds and the end writes.
    const Outcome control = runWith(Change::None, w.write);
    ASSERT_EQ(control.exitCode, 0) << w.what;
    EXPECT_EQ(control.refusalTones, 0) << w.what << ": the logger's own writes are no change";
    const int count = w.write == Write::F1 ? kContacts + 1 : kContacts;
    ASSERT_EQ(control.fileAtEnd.size(), count * kRecord) << w.what;
    EXPECT_EQ(control.fileAtEnd.substr(0, 25), "20  K1        1    A50CT ") << w.what;
    EXPECT_NE(control.panel.find("K300"), std::string::npos) << control.panel;
    for (const ChangeCase& c : kChanges) {
      SCOPED_TRACE(std::string(c.what) + ", then " + w.what);
      const Outcome run = runWith(c.change, w.write);
      EXPECT_EQ(run.exitCode, 0);
      EXPECT_EQ(run.panel, control.panel) << "the panel shows the store's contacts";
      if (w.write != Write::EndOnly) {
        EXPECT_EQ(firstDifference(run.storeAfterWrite, control.storeAfterWrite), "");
        EXPECT_EQ(run.message == kChanged, c.noticed) << run.message;
        // A change noticed makes the file the store's log at once.
        if (c.noticed) {
          EXPECT_EQ(firstDifference(run.fileAfterWrite, run.storeAfterWrite), "");
        }
      }
      EXPECT_EQ(run.refusalTones, c.noticed ? 1 : 0);
      EXPECT_EQ(firstDifference(withoutOffTime(run.fileAtEnd), withoutOffTime(control.fileAtEnd)),
                "");
    }
  }
}

// Once the file is the store's log again, the writes after it are the ordinary ones: no
// message, the records appended.
TEST(ChangedLog, AfterTheChangeIsMendedTheNextWritesAreOrdinary) {
  ASSERT_TRUE(fileReplace(kContestFile, test::numberedLog(kContacts)).ok());
  test::LoggerRig rig;
  ASSERT_TRUE(preloadContestFile(kContestFile, rig.lg.contest.preload).ok());
  rig.band("20");
  rig.b.call([](Machine&) { ASSERT_EQ(::truncate(kContestFile, 0), 0); });
  rig.fields({"w1new", "12", "a", "72", "ak"});
  rig.fkey(1);
  std::string afterFirst;
  rig.b.call([&](Machine&) { afterFirst = readLog(); });
  rig.fields({"w2new", "13", "b", "73", "ri"});
  rig.fkey(1);
  rig.fkey(4);
  for (int i = 0; i < 3; ++i) rig.enter();
  rig.b.text("74");
  rig.fkey(1);
  std::string afterAll, store;
  rig.b.call([&](Machine&) {
    afterAll = readLog();
    store = storeContents(rig.lg, kContacts + 2);
  });
  rig.quit();
  ASSERT_FALSE(rig.run().scriptEnded) << rig.screen();
  int tones = 0;
  for (const auto& tone : rig.b.tones) tones += tone.first == 200 ? 1 : 0;
  EXPECT_EQ(tones, 1);
  EXPECT_EQ(afterFirst.size(), (kContacts + 1) * kRecord);
  EXPECT_EQ(firstDifference(afterAll, store), "");
  EXPECT_EQ(afterAll.substr((kContacts + 1) * kRecord, 25), "20  W2NEW     13   B74RI ");
}

// The whole rewrite a change asks for fails (a full disk): the error screen says so and the
// file is left as it was, still not the store's log; the next write writes it whole again,
// and only then is the change reported as mended.
TEST(ChangedLog, AWholeRewriteThatFailsIsDoneAgainAtTheNextWrite) {
  ASSERT_TRUE(fileReplace(kContestFile, test::numberedLog(kContacts)).ok());
  test::LoggerRig rig;
  ASSERT_TRUE(preloadContestFile(kContestFile, rig.lg.contest.preload).ok());
  rig.band("20");
  rig.b.call([](Machine& m) {
    ASSERT_EQ(::truncate(kContestFile, 10 * kRecord), 0);
    m.fileFaults->fail(FileCall::Write, 1, ENOSPC, "ss.dat", 60);
  });
  rig.fields({"w1new", "12", "a", "72", "ak"});
  rig.fkey(1);
  std::string afterFailed, errorShown;
  rig.b.call([&](Machine& m) {
    errorShown = screenText(m, 1, 1, 80);
    afterFailed = readLog();
    m.fileFaults->planned.clear();
  });
  rig.fkey(4);
  for (int i = 0; i < 3; ++i) rig.enter();
  rig.b.text("73");
  rig.fkey(1);
  std::string afterSecond, store;
  rig.b.call([&](Machine&) {
    afterSecond = readLog();
    store = storeContents(rig.lg, kContacts + 1);
  });
  rig.quit();
  ASSERT_FALSE(rig.run().scriptEnded) << rig.screen();
  EXPECT_NE(errorShown.find("Error writing record 301 to ss.dat"), std::string::npos) << errorShown;
  EXPECT_EQ(firstDifference(afterFailed, test::numberedLog(10)), "")
      << "a failed write leaves the file as it was";
  EXPECT_EQ(firstDifference(afterSecond, store), "");
  int tones = 0;
  for (const auto& tone : rig.b.tones) tones += tone.first == 200 ? 1 : 0;
  EXPECT_EQ(tones, 1);
}

}  // namespace
}  // namespace sslog
