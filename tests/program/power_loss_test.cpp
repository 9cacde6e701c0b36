// A power loss at any moment of the logger's writes: the file layer's trace of an F1, an F4
// correction and the orderly end on a log of some 20,000 contacts (and of F10's sheet) is
// played back to every call, with every sector of the write in flight and of the writes
// not yet synced landed or lost, and the folder that leaves is given to the next start.
// The log it reads must hold each record old or new, never a mix, and every record whose
// write was acknowledged.
#include "power_loss.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "core/contest_file.h"
#include "core/log_sheet.h"
#include "logger_fixture.h"
#include "numbered_contacts.h"
#include "platform/files.h"
#include "temp_dir.h"

namespace sslog {
namespace {

namespace fs = std::filesystem;
constexpr size_t kRecord = sizeof(ContactRecord);

// The log's size: the new contact's record lies across two sectors, where a record written
// without care comes back half old and half new.
constexpr int kContacts = 20009;
static_assert((kContacts * kRecord) % test::PowerLoss::kSector >
              test::PowerLoss::kSector - kRecord);

std::string readFile(const std::string& name) {
  std::string data;
  fileReadAll(name, data);
  return data;
}

test::Folder folderNow() {
  test::Folder folder;
  for (const auto& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    folder[name] = readFile(name);
  }
  return folder;
}

// The folder made on disk in a fresh directory, and what the next start reads of its log
// after it has put right what the last run left unfinished.
std::string nextStartLog(const test::Folder& folder, std::string& failure) {
  test::TempDir dir;
  for (const auto& [name, bytes] : folder) {
    if (!fileReplace(name, bytes).ok()) failure = "cannot make " + name;
  }
  const FileResult r = finishContestWrite(kContestFile);
  if (!r.ok()) failure = "the start refused: " + r.message;
  return readFile(kContestFile);
}

// Each record of `log` is the one of `before` or of `after` (a record that is in neither
// is missing), and nothing but whole records; "" or what is wrong.
std::string oldOrNew(const std::string& log, const std::string& before, const std::string& after) {
  if (log.size() % kRecord != 0) return "a piece of a record at the end";
  if (log.size() < std::min(before.size(), after.size())) return "records lost";
  if (log.size() > std::max(before.size(), after.size())) return "records that never were";
  for (size_t at = 0; at < log.size(); at += kRecord) {
    const std::string record = log.substr(at, kRecord);
    if (record != before.substr(std::min(at, before.size()), kRecord) &&
        record != after.substr(std::min(at, after.size()), kRecord)) {
      return "record " + std::to_string(at / kRecord + 1) + " is neither old nor new: '" + record +
             "'";
    }
  }
  return {};
}

void logOne(test::LoggerRig& rig, const char* call, const char* section) {
  rig.fields({call, "12", "a", "72", section});
  rig.fkey(1);
}

// The steps traced, each ending at a mark: the trace's length then, and the log a reader
// saw.
struct Marks {
  std::vector<size_t> at;
  std::vector<std::string> log;
  void take(Machine& m) {
    at.push_back(m.fileFaults->trace.size());
    log.push_back(readFile(kContestFile));
  }
};

// The last sync of ss.dat in the calls [from, to): once it is done, the step's write has
// been acknowledged. `to` itself when there is none.
size_t acknowledged(const std::vector<FileOp>& trace, size_t from, size_t to) {
  size_t last = to;
  for (size_t i = from; i < to; ++i) {
    if (trace[i].kind == FileOp::Sync && trace[i].name == kContestFile) last = i;
  }
  return last;
}

TEST(PowerLoss, AtAnyMomentOfF1F4AndTheEndTheNextStartReadsEachRecordOldOrNew) {
  test::TempDir dir;
  ASSERT_TRUE(fileReplace(kContestFile, test::numberedLog(kContacts)).ok());
  test::LoggerRig rig;
  Marks marks;
  test::Folder start;
  rig.band("20");
  rig.b.call([&](Machine& m) {
    start = folderNow();
    m.fileFaults->tracing = true;
    marks.take(m);
  });
  logOne(rig, "w1xyz", "ri");  // F1, a new multiplier
  rig.b.call([&](Machine& m) { marks.take(m); });
  rig.fkey(4);  // F4: the check typed over
  for (int i = 0; i < 3; ++i) rig.enter();
  rig.b.text("73");
  rig.fkey(1);
  rig.b.call([&](Machine& m) { marks.take(m); });
  rig.quit();
  const ProgramExit end = rig.run();
  ASSERT_FALSE(end.scriptEnded) << rig.screen();
  ASSERT_EQ(end.code, 0);
  const std::vector<FileOp>& trace = rig.b.fileFaults.trace;
  marks.at.push_back(trace.size());
  marks.log.push_back(readFile(kContestFile));
  ASSERT_EQ(marks.log.back().size(), (kContacts + 1) * kRecord);
  ASSERT_NE(marks.log[1], marks.log[2]);  // the correction was written

  const test::PowerLoss loss(start, trace);
  int folders = 0;
  for (size_t step = 0; step + 1 < marks.at.size(); ++step) {
    const size_t ack = acknowledged(trace, marks.at[step], marks.at[step + 1]);
    const size_t last = step + 2 == marks.at.size() ? trace.size() : marks.at[step + 1] - 1;
    for (size_t cut = marks.at[step]; cut <= last; ++cut) {
      for (const test::Folder& folder : loss.outcomes(cut)) {
        ++folders;
        std::string failure;
        const std::string log = nextStartLog(folder, failure);
        SCOPED_TRACE("step " + std::to_string(step) + ", power lost at call " +
                     std::to_string(cut) + " of " + std::to_string(trace.size()));
        ASSERT_EQ(failure, "");
        // Once the write was acknowledged, only the new log will do.
        const std::string& before = cut > ack ? marks.log[step + 1] : marks.log[step];
        ASSERT_EQ(oldOrNew(log, before, marks.log[step + 1]), "");
      }
    }
  }
  EXPECT_GT(folders, 10);
}

// An F1 appends its record with one sync and no journal: a power loss before that sync is
// done may leave the new length with a sector of the record (or none) behind it. The next
// start reads the log without the contact or with it whole, never a record cut in two, and
// what it moves aside (to ss.cut) is only ever a piece of the new record; once the sync is
// done the contact is there. The record across a sector's end, and inside one.
TEST(PowerLoss, AtAnyMomentOfAnF1TheNextStartHasTheLogWithoutTheContactOrWithItWhole) {
  for (const int contacts : {kContacts, 5}) {
    SCOPED_TRACE(std::to_string(contacts) + " contacts");
    test::TempDir dir;
    ASSERT_TRUE(fileReplace(kContestFile, test::numberedLog(contacts)).ok());
    test::LoggerRig rig;
    test::Folder start;
    std::string before;
    rig.band("20");
    rig.b.call([&](Machine& m) {
      start = folderNow();
      before = readFile(kContestFile);
      m.fileFaults->tracing = true;
    });
    logOne(rig, "w1xyz", "ri");
    rig.b.call([](Machine& m) { m.fileFaults->tracing = false; });
    rig.quit();
    ASSERT_FALSE(rig.run().scriptEnded) << rig.screen();
    const std::vector<FileOp>& trace = rig.b.fileFaults.trace;
    ASSERT_FALSE(trace.empty());
    const size_t ack = acknowledged(trace, 0, trace.size());
    ASSERT_LT(ack, trace.size());
    // The record as F1 wrote it (the end gives it its number and off time later).
    std::string appended;
    for (const FileOp& op : trace) {
      if (op.kind == FileOp::Write && op.name == kContestFile) appended += op.bytes;
    }
    ASSERT_EQ(appended.size(), kRecord);
    ASSERT_EQ(appended.substr(offsetof(ContactRecord, call), 6), "W1XYZ ");
    const test::PowerLoss loss(start, trace);
    int cutAppends = 0;
    for (size_t cut = 0; cut <= trace.size(); ++cut) {
      for (const test::Folder& folder : loss.outcomes(cut)) {
        SCOPED_TRACE("power lost at call " + std::to_string(cut) + " of " +
                     std::to_string(trace.size()));
        test::TempDir next;
        for (const auto& [name, bytes] : folder) ASSERT_TRUE(fileReplace(name, bytes).ok());
        ASSERT_TRUE(finishContestWrite(kContestFile).ok());
        const std::string log = readFile(kContestFile);
        ASSERT_GE(log.size(), before.size());
        ASSERT_EQ(log.substr(0, before.size()), before);
        const std::string added = log.substr(before.size());
        if (cut > ack) {
          ASSERT_EQ(added.size(), kRecord) << "an acknowledged contact is lost";
        }
        if (!added.empty()) {
          ASSERT_EQ(added, appended);
        }
        const std::string aside = readFile("ss.cut");
        ASSERT_LE(aside.size(), kRecord);
        ASSERT_TRUE(aside.empty() || added.empty()) << "set aside, yet the contact is there";
        cutAppends += aside.empty() ? 0 : 1;
        for (size_t i = 0; i < aside.size(); ++i) {
          ASSERT_TRUE(aside[i] == '\0' || aside[i] == appended[i]) << "byte " << i;
        }
      }
    }
    EXPECT_GT(cutAppends, 0);
  }
}

// The end with only the last contact's off time to write, its bytes inside one sector:
// written straight, with no journal, and synced. At any moment the next start reads the
// log before the end or after it, and after the sync only the one after it.
TEST(PowerLoss, AtAnyMomentOfAnEndThatWritesOnlyTheOffTimeTheLogIsOldOrNew) {
  test::TempDir dir;
  std::string log = test::numberedLog(kContacts);
  log.replace(47, 2, " 1");  // numbered as the start's renumbering numbers it
  ASSERT_TRUE(fileReplace(kContestFile, log).ok());
  test::LoggerRig rig;
  test::Folder start;
  rig.band("20");
  rig.b.call([&](Machine& m) {
    start = folderNow();
    m.fileFaults->tracing = true;
  });
  rig.quit();
  const ProgramExit end = rig.run();
  ASSERT_FALSE(end.scriptEnded) << rig.screen();
  ASSERT_EQ(end.code, 0);
  const std::string after = readFile(kContestFile);
  ASSERT_NE(after, log);
  const std::vector<FileOp>& trace = rig.b.fileFaults.trace;
  for (const FileOp& op : trace) {
    ASSERT_FALSE(op.kind == FileOp::Create && op.name == contestJournal(kContestFile));
    if (op.kind == FileOp::Write && op.name == kContestFile) {
      ASSERT_EQ(op.offset, static_cast<int64_t>((kContacts - 1) * kRecord + 34));
      ASSERT_EQ(op.bytes.size(), 4u);
    }
  }
  const size_t ack = acknowledged(trace, 0, trace.size());
  ASSERT_LT(ack, trace.size());
  const test::PowerLoss loss(start, trace);
  for (size_t cut = 0; cut <= trace.size(); ++cut) {
    for (const test::Folder& folder : loss.outcomes(cut)) {
      SCOPED_TRACE("power lost at call " + std::to_string(cut) + " of " +
                   std::to_string(trace.size()));
      std::string failure;
      const std::string next = nextStartLog(folder, failure);
      ASSERT_EQ(failure, "");
      ASSERT_TRUE(next == after || (cut <= ack && next == log));
    }
  }
}

// Each contact is on disk before F1 gives the form back: its record appended to ss.dat and
// ss.dat synced (the trace holds a sync only once the system's sync has said it is done),
// once, and nothing else: an append overwrites nothing and needs no journal.
TEST(PowerLoss, EachLoggedContactIsSyncedToDiskBeforeTheNextKey) {
  test::TempDir dir;
  test::LoggerRig rig;
  std::vector<size_t> marks;
  rig.band("20");
  rig.b.call([&](Machine& m) {
    m.fileFaults->tracing = true;
    marks.push_back(0);
  });
  const char* calls[] = {"w1aw", "k1abc", "n2xyz"};
  for (const char* call : calls) {
    logOne(rig, call, "ct");
    rig.b.call([&](Machine& m) { marks.push_back(m.fileFaults->trace.size()); });
  }
  rig.quit();
  const ProgramExit end = rig.run();
  ASSERT_FALSE(end.scriptEnded) << rig.screen();
  const std::vector<FileOp>& trace = rig.b.fileFaults.trace;
  const std::string journal = contestJournal(kContestFile);
  for (size_t n = 1; n < marks.size(); ++n) {
    SCOPED_TRACE("contact " + std::to_string(n));
    // The calls of this F1, in the order they must come.
    std::vector<std::string> seen;
    for (size_t i = marks[n - 1]; i < marks[n]; ++i) {
      const FileOp& op = trace[i];
      const bool log = op.name == kContestFile;
      if (op.kind == FileOp::Write && log) {
        ASSERT_EQ(op.offset, static_cast<int64_t>((n - 1) * kRecord));
        std::string call = calls[n - 1];
        for (char& c : call) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        call.resize(10, ' ');
        ASSERT_EQ(op.bytes.substr(offsetof(ContactRecord, call), 10), call);
        seen.push_back("write ss.dat");
      } else if (op.kind == FileOp::Sync) {
        seen.push_back("sync " + op.name);
      } else if (op.kind == FileOp::SyncFolder) {
        seen.push_back("sync folder");
      } else if (op.kind == FileOp::Create || op.kind == FileOp::Remove) {
        seen.push_back((op.kind == FileOp::Create ? "make " : "remove ") + op.name);
      }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"write ss.dat", "sync ss.dat"}));
    EXPECT_FALSE(fs::exists(journal));
  }
}

// F10's sheet replaces the one before: after a power loss sweeps.txt is the old sheet or
// the new one, whole, never a name with nothing (or half a sheet) behind it.
TEST(PowerLoss, AtAnyMomentOfF10TheSheetIsTheOldOneOrTheNewOne) {
  test::TempDir dir;
  test::LoggerRig rig;
  std::string before;
  test::Folder start;
  rig.band("20");
  logOne(rig, "w1aw", "ct");
  rig.fkey(10);
  logOne(rig, "k1abc", "ri");
  rig.b.call([&](Machine& m) {
    before = readFile(kLogSheetFile);
    start = folderNow();
    m.fileFaults->tracing = true;
  });
  rig.fkey(10);
  rig.b.call([](Machine& m) { m.fileFaults->tracing = false; });
  rig.quit();
  const ProgramExit end = rig.run();
  ASSERT_FALSE(end.scriptEnded) << rig.screen();
  const std::string after = readFile(kLogSheetFile);
  ASSERT_NE(after, before);
  const std::vector<FileOp>& trace = rig.b.fileFaults.trace;
  const test::PowerLoss loss(start, trace);
  for (size_t cut = 0; cut <= trace.size(); ++cut) {
    for (const test::Folder& folder : loss.outcomes(cut)) {
      SCOPED_TRACE("power lost at call " + std::to_string(cut) + " of " +
                   std::to_string(trace.size()));
      const auto sheet = folder.find(kLogSheetFile);
      ASSERT_NE(sheet, folder.end());
      const bool isNew = sheet->second == after;
      // Once F10 is done, the new sheet stays.
      ASSERT_TRUE(isNew || (cut < trace.size() && sheet->second == before))
          << sheet->second.size() << " bytes, the old sheet " << before.size() << ", the new "
          << after.size();
    }
  }
}

}  // namespace
}  // namespace sslog
