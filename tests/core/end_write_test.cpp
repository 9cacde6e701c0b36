// The write at the end: only the contacts that changed since the file last had them (a
// correction, the numbers a renumbering changed, the off time, a write that failed), and
// the file left byte for byte as a rewrite of every record would leave it.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/contact_log.h"
#include "numbered_contacts.h"
#include "platform/file_faults.h"
#include "platform/files.h"
#include "temp_dir.h"

namespace sslog {
namespace {

namespace fs = std::filesystem;
constexpr size_t kRecord = sizeof(ContactRecord);
constexpr int32_t kCapacity = 30000;

std::string readFile(const std::string& name) {
  std::string data;
  fileReadAll(name, data);
  return data;
}

// ss.dat as a log the start finds long settled: written a minute ago.
void settle(const std::string& name) {
  fs::last_write_time(name, fs::file_time_type::clock::now() - std::chrono::minutes(1));
}

// A log on `bytes` in ss.dat, loaded as the start loads it.
void openLog(ContactLog& log, FileFaults& faults, const std::string& bytes) {
  ASSERT_TRUE(fileReplace(kContestFile, bytes).ok());
  settle(kContestFile);
  log.faults = &faults;
  ASSERT_GT(createContactStore(log, kCapacity), 0);
  const LogLoad load = loadContacts(log);
  ASSERT_TRUE(load.read.ok());
  ASSERT_EQ(load.put, 0);
}

ContactRecord storedContact(const ContactLog& log, int32_t n) {
  ContactRecord r = blankRecord();
  EXPECT_EQ(getContact(log, n, r), 0) << n;
  return r;
}

// The off time the end stamps on the last contact.
void stampOffTime(ContactLog& log, const char* hhmm) {
  ContactRecord r = storedContact(log, log.qsoCount);
  setField(r.offTime, hhmm);
  ASSERT_EQ(putContact(log, log.qsoCount, r), 0);
}

// Every byte the trace wrote into ss.dat lies in a record that `before` and `after` hold
// otherwise (or that `before` lacks): "" or the first that does not.
std::string onlyChangedWritten(const std::vector<FileOp>& trace, const std::string& before,
                               const std::string& after) {
  for (const FileOp& op : trace) {
    if (op.kind != FileOp::Write || op.name != kContestFile) continue;
    const size_t first = static_cast<size_t>(op.offset) / kRecord;
    const size_t last = (static_cast<size_t>(op.offset) + op.bytes.size() - 1) / kRecord;
    for (size_t k = first; k <= last; ++k) {
      if (k * kRecord + kRecord <= before.size() &&
          before.compare(k * kRecord, kRecord, after, k * kRecord, kRecord) == 0) {
        return "record " + std::to_string(k + 1) + " written though it had not changed";
      }
    }
  }
  return {};
}

// The first record in which the two logs differ, or "".
std::string firstDifference(const std::string& a, const std::string& b) {
  if (a.size() != b.size())
    return std::to_string(a.size()) + " bytes, not " + std::to_string(b.size());
  for (size_t at = 0; at < a.size(); at += kRecord) {
    if (a.compare(at, kRecord, b, at, kRecord) != 0) {
      return "record " + std::to_string(at / kRecord + 1) + ": [" + a.substr(at, kRecord) +
             "], not [" + b.substr(at, kRecord) + "]";
    }
  }
  return {};
}

// A random contact of a few sections, so that corrections move multipliers about.
ContactRecord randomContact(std::mt19937& rng, int32_t n) {
  static const char* const kSections[] = {"CT", "RI", "ME", "NH", "VT", "EMA", "WMA", "ENY"};
  ContactRecord r = test::numberedContact(n, kSections[rng() % 8]);
  setField(r.call, "W" + std::to_string(rng() % 100000));
  return r;
}

// One run of a seeded log: a file of contacts whose multiplier numbers are any, then F1s,
// corrections with and without the renumbering, off times, writes that fail part of the
// way through, and the end. The end's file must be the one a full rewrite leaves.
struct RunCounts {
  size_t written = 0;      // writes into ss.dat at the ends
  int unnumberedEnds = 0;  // ends that had no renumbering to do
};

void endOfRandomRun(unsigned seed, RunCounts& counts) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  test::TempDir dir;
  std::mt19937 rng(seed);
  std::string start;
  const int32_t loaded = static_cast<int32_t>(rng() % 300);
  for (int32_t n = 1; n <= loaded; ++n) {
    ContactRecord r = randomContact(rng, n);
    if (rng() % 3 == 0) setField(r.multNumber, std::to_string(rng() % 99));
    start.append(reinterpret_cast<const char*>(&r), kRecord);
  }
  ContactLog log;
  FileFaults faults;
  openLog(log, faults, start);
  for (int step = 0; step < 60; ++step) {
    const auto what = static_cast<unsigned>(rng() % 10);
    if (what < 4 || log.qsoCount == 0) {
      addContact(log, randomContact(rng, log.qsoCount + 1));
    } else if (what < 6) {
      const int32_t n = 1 + static_cast<int32_t>(rng() % static_cast<unsigned>(log.qsoCount));
      replaceContact(log, n, randomContact(rng, n), rng() % 2 == 0);
    } else if (what < 7) {
      stampOffTime(log, rng() % 2 == 0 ? "2130" : "2245");
    } else if (what < 9) {
      // A full disk, part of a record written: the contact stays in the store alone.
      faults.fail(FileCall::Write, 1, ENOSPC, kContestFile, rng() % kRecord);
      addContact(log, randomContact(rng, log.qsoCount + 1));
      faults.planned.clear();
    } else {
      renumberContacts(log);
    }
  }
  stampOffTime(log, "2359");
  ASSERT_FALSE(log.logFile.compareDue) << "the file is the logger's own: nothing to compare";
  const std::string before = readFile(kContestFile);
  counts.unnumberedEnds += log.numberingDue ? 0 : 1;
  faults.tracing = true;
  const LogSave save = saveLog(log);
  faults.tracing = false;
  ASSERT_TRUE(save.written.file.ok()) << save.written.file.message;
  ASSERT_EQ(save.renumbered.count, 0);
  const std::string after = readFile(kContestFile);
  ASSERT_TRUE(writeRescueFile(log, "full.dat").ok());
  ASSERT_EQ(after.size(), static_cast<size_t>(log.qsoCount) * kRecord);
  ASSERT_EQ(firstDifference(after, readFile("full.dat")), "");
  EXPECT_EQ(onlyChangedWritten(faults.trace, before, after), "");
  // Where the end did not renumber, the numbers were as a renumbering makes them.
  log.logFile.changed.clear();
  ASSERT_EQ(renumberContacts(log).count, 0);
  EXPECT_TRUE(log.logFile.changed.empty())
      << "contact " << log.logFile.changed.front() << " was numbered otherwise";
  for (const FileOp& op : faults.trace) counts.written += op.kind == FileOp::Write ? 1 : 0;
  EXPECT_FALSE(fs::exists(contestJournal(kContestFile)));
}

TEST(EndWrite, OnRandomLogsTheFileEndsAsAFullRewriteLeavesIt) {
  RunCounts counts;
  for (unsigned seed = 1; seed <= 40; ++seed) endOfRandomRun(seed, counts);
  EXPECT_GT(counts.written, 40u);  // the ends had something to write
  EXPECT_GT(counts.unnumberedEnds, 0);
  EXPECT_LT(counts.unnumberedEnds, 40);
}

// Only the off time changed: the end writes those bytes and syncs once, with no journal,
// when they lie in one sector of the file; across a sector's end they go through the
// journal. The air time's file is not this one. With nothing changed, nothing is written.
TEST(EndWrite, OnlyTheOffTimeIsOneWriteAndOneSyncWhereItLiesInOneSector) {
  struct Case {
    int32_t contacts;
    bool journaled;
  };
  // Contact 157's off time lies at 7,678..7,681: bytes 510 and 511 of a sector and 0 and 1
  // of the next.
  const Case kCases[] = {{1, false}, {10, false}, {156, false}, {157, true}, {20009, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.contacts) + " contacts");
    test::TempDir dir;
    ContactLog log;
    FileFaults faults;
    openLog(log, faults, test::numberedLog(c.contacts));
    ASSERT_EQ(renumberContacts(log).count, 0);
    ASSERT_TRUE(saveLog(log).written.file.ok());  // numbered as the store has it
    stampOffTime(log, "2130");
    faults.tracing = true;
    ASSERT_TRUE(saveLog(log).written.file.ok());
    std::vector<std::string> seen;
    for (const FileOp& op : faults.trace) {
      if (op.kind == FileOp::Write && op.name == kContestFile) {
        seen.push_back("write " + std::to_string(op.offset) + " " + op.bytes);
      } else if (op.kind == FileOp::Sync && op.name == kContestFile) {
        seen.push_back("sync");
      } else if (op.kind == FileOp::Create) {
        seen.push_back("make " + op.name);
      }
    }
    const int64_t at = int64_t{c.contacts - 1} * static_cast<int64_t>(kRecord) + 34;
    if (c.journaled) {
      ASSERT_GE(seen.size(), 3u);
      EXPECT_EQ(seen.front(), "make " + contestJournal(kContestFile));
    } else {
      EXPECT_EQ(seen, (std::vector<std::string>{"write " + std::to_string(at) + " 2130", "sync"}));
    }
    EXPECT_EQ(readFile(kContestFile).substr(static_cast<size_t>(at), 4), "2130");
    faults.trace.clear();
    ASSERT_TRUE(saveLog(log).written.file.ok());
    for (const FileOp& op : faults.trace) {
      EXPECT_TRUE(op.kind != FileOp::Write && op.kind != FileOp::Sync) << op.name;
    }
  }
}

// Another program that writes into the log in place, leaving its length, is not told by
// the file's identity: the end holds every record against the file then, and the file is
// the store's log again.
TEST(EndWrite, AFileWrittenInPlaceBehindTheLoggerIsComparedWholeAtTheEnd) {
  test::TempDir dir;
  ContactLog log;
  FileFaults faults;
  openLog(log, faults, test::numberedLog(50));
  addContact(log, test::numberedContact(51));
  std::string other = test::otherStationLog(51);
  {
    OpenFile file;
    ASSERT_TRUE(fileOpenWrite(kContestFile, file).ok());
    ASSERT_TRUE(fileWriteAt(file, 0, other.data(), other.size()).ok());
  }
  stampOffTime(log, "2130");
  ASSERT_TRUE(saveLog(log).written.file.ok());
  ASSERT_TRUE(writeRescueFile(log, "full.dat").ok());
  EXPECT_EQ(firstDifference(readFile(kContestFile), readFile("full.dat")), "");
}

}  // namespace
}  // namespace sslog
