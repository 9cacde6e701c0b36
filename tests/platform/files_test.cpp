#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "power_loss.h"
#include "temp_dir.h"

namespace sslog {
namespace {

// The files left beside `name` by a replace: those its new file was made under.
int leftBeside(const std::string& name) {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    n += entry.path().filename().string().rfind(name + ".new", 0) == 0;
  }
  return n;
}

TEST(Files, RecordsAreWrittenInPlaceAndReadBack) {
  test::TempDir dir;
  ASSERT_TRUE(fileWriteRecord("r.dat", 0, "aaaa", 4).ok());
  ASSERT_TRUE(fileWriteRecord("r.dat", 2, "cccc", 4).ok());  // a gap of one record
  ASSERT_TRUE(fileWriteRecord("r.dat", 1, "bbbb", 4).ok());
  ASSERT_TRUE(fileWriteRecord("r.dat", 0, "AAAA", 4).ok());  // rewritten in place
  std::string all;
  ASSERT_TRUE(fileReadAll("r.dat", all).ok());
  EXPECT_EQ(all, "AAAAbbbbcccc");
  int64_t size = 0;
  ASSERT_TRUE(fileSize("r.dat", size).ok());
  EXPECT_EQ(size, 12);
  char rec[4];
  int got = 0;
  ASSERT_TRUE(fileReadRecord("r.dat", 1, 4, rec, got).ok());
  EXPECT_EQ(got, 4);
  EXPECT_EQ(std::string(rec, 4), "bbbb");
  ASSERT_TRUE(fileReadRecord("r.dat", 3, 4, rec, got).ok());  // past the end: nothing
  EXPECT_EQ(got, 0);
}

TEST(Files, FailuresCarryTheSystemsReason) {
  test::TempDir dir;
  int64_t size = -1;
  FileResult missing = fileSize("none.dat", size);
  EXPECT_EQ(missing.error, ENOENT);
  EXPECT_EQ(missing.message, "No such file or directory");
  ASSERT_EQ(::mkdir("folder.dat", 0755), 0);
  std::string data;
  EXPECT_EQ(fileReadAll("folder.dat", data).error, EISDIR);
  EXPECT_EQ(fileWriteRecord("folder.dat", 0, "x", 1).error, EISDIR);
  if (::geteuid() != 0) {  // root writes anywhere: the permission case needs a user
    ASSERT_TRUE(fileWriteRecord("ro.dat", 0, "x", 1).ok());
    ASSERT_EQ(::chmod("ro.dat", 0444), 0);
    FileResult denied = fileWriteRecord("ro.dat", 0, "y", 1);
    EXPECT_EQ(denied.error, EACCES);
    EXPECT_EQ(denied.message, "Permission denied");
  }
}

TEST(Files, ReplaceSwapsTheWholeFileOrLeavesTheOldOne) {
  test::TempDir dir;
  ASSERT_TRUE(fileReplace("sheet.txt", "first version, longer\n").ok());
  ASSERT_TRUE(fileReplace("sheet.txt", "second\n").ok());
  std::string all;
  ASSERT_TRUE(fileReadAll("sheet.txt", all).ok());
  EXPECT_EQ(all, "second\n");
  EXPECT_EQ(leftBeside("sheet.txt"), 0);  // no leftover beside it
  // Where the new file cannot be made, the old one stays as it was.
  FileFaults faults;
  faults.fail(FileCall::Open, 1, EACCES, "sheet.txt");
  EXPECT_EQ(fileReplace(&faults, "sheet.txt", "third\n").error, EACCES);
  ASSERT_TRUE(fileReadAll("sheet.txt", all).ok());
  EXPECT_EQ(all, "second\n");
}

TEST(Files, AReplaceMadeABlockAtATimeTakesWhatTheWriterPutsOrLeavesTheOldFile) {
  test::TempDir dir;
  ASSERT_TRUE(fileReplace("sheet.txt", "old sheet, longer than the new one\n").ok());
  const FileResult done = fileReplaceWith("sheet.txt", [](OpenFile& file) {
    FileResult r = fileWriteAt(file, 0, "new ", 4);
    if (r.ok()) r = fileWriteAt(file, 4, "sheet\n", 6);
    return r;
  });
  ASSERT_TRUE(done.ok()) << done.message;
  std::string all;
  ASSERT_TRUE(fileReadAll("sheet.txt", all).ok());
  EXPECT_EQ(all, "new sheet\n");
  EXPECT_EQ(leftBeside("sheet.txt"), 0);
  // A writer that fails part-way: its failure is the result, the old file stays and
  // nothing is left beside it.
  const FileResult full = fileReplaceWith("sheet.txt", [](OpenFile& file) {
    if (FileResult r = fileWriteAt(file, 0, "half", 4); !r.ok()) return r;
    return FileResult{ENOSPC, "No space left on device"};
  });
  EXPECT_EQ(full.error, ENOSPC);
  ASSERT_TRUE(fileReadAll("sheet.txt", all).ok());
  EXPECT_EQ(all, "new sheet\n");
  EXPECT_EQ(leftBeside("sheet.txt"), 0);
  // A directory where the file should be: the rename fails, and the written file goes.
  ASSERT_EQ(::mkdir("folder.txt", 0755), 0);
  const FileResult blocked =
      fileReplaceWith("folder.txt", [](OpenFile& file) { return fileWriteAt(file, 0, "x", 1); });
  EXPECT_EQ(blocked.error, EISDIR);
  EXPECT_EQ(leftBeside("folder.txt"), 0);
}

TEST(Files, CreateIfMissingNeverTouchesWhatIsThere) {
  test::TempDir dir;
  ASSERT_TRUE(fileCreateIfMissing("new.dat").ok());
  std::string data = "x";
  ASSERT_TRUE(fileReadAll("new.dat", data).ok());
  EXPECT_EQ(data, "");
  ASSERT_TRUE(fileReplace("old.dat", "keep").ok());
  ASSERT_TRUE(fileCreateIfMissing("old.dat").ok());
  ASSERT_TRUE(fileReadAll("old.dat", data).ok());
  EXPECT_EQ(data, "keep");
  // Something that is not a file is left for the reader to refuse.
  ASSERT_EQ(::mkdir("folder.dat", 0755), 0);
  EXPECT_TRUE(fileCreateIfMissing("folder.dat").ok());
  EXPECT_EQ(fileCreateIfMissing("no/such/dir.dat").error, ENOENT);
}

TEST(Files, AFileHeldOpenReadsAndWritesAtOffsetsAndSyncsOnClose) {
  test::TempDir dir;
  {
    OpenFile out;
    ASSERT_TRUE(fileOpenWrite("w.dat", out).ok());
    ASSERT_TRUE(fileWriteAt(out, 4, "bbbb", 4).ok());
    ASSERT_TRUE(fileWriteAt(out, 0, "aaaa", 4).ok());
    ASSERT_TRUE(fileSyncClose(out).ok());
    EXPECT_EQ(out.fd, -1);
  }
  {
    OpenFile again;  // opening for writing cuts nothing off
    ASSERT_TRUE(fileOpenWrite("w.dat", again).ok());
    ASSERT_TRUE(fileWriteAt(again, 2, "XX", 2).ok());
    ASSERT_TRUE(fileSyncClose(again).ok());
  }
  OpenFile in;
  int64_t size = 0;
  ASSERT_TRUE(fileOpenRead("w.dat", in, size).ok());
  EXPECT_EQ(size, 8);
  char buf[16];
  size_t got = 0;
  ASSERT_TRUE(fileReadAt(in, 1, buf, sizeof buf, got).ok());
  EXPECT_EQ(std::string(buf, got), "aXXbbbb");  // short only at the end
  OpenFile none;
  EXPECT_EQ(fileOpenRead("none.dat", none, size).error, ENOENT);
  ASSERT_EQ(::mkdir("folder.dat", 0755), 0);
  EXPECT_EQ(fileOpenRead("folder.dat", none, size).error, EISDIR);
}

// A write that fails part of the way through leaves the file as it was: what it added past
// the end is cut off, what it wrote over is put back.
TEST(Files, AWriteThatFailsPartWayLeavesTheFileAsItWas) {
  test::TempDir dir;
  ASSERT_TRUE(fileWriteRecord("r.dat", 0, "aaaabbbb", 8).ok());
  FileFaults faults;
  faults.fail(FileCall::Write, 1, ENOSPC, "r.dat", 6);  // in place and past the end
  OpenFile file;
  ASSERT_TRUE(fileOpenWrite(&faults, "r.dat", file).ok());
  const FileResult r = fileWriteWhole(file, 4, "BBBBcccc", 8);
  EXPECT_EQ(r.error, ENOSPC);
  EXPECT_EQ(r.message, "No space left on device");
  std::string all;
  ASSERT_TRUE(fileReadAll("r.dat", all).ok());
  EXPECT_EQ(all, "aaaabbbb");
  // The same write without the fault goes through whole.
  ASSERT_TRUE(fileWriteWhole(file, 4, "BBBBcccc", 8).ok());
  ASSERT_TRUE(fileReadAll("r.dat", all).ok());
  EXPECT_EQ(all, "aaaaBBBBcccc");
}

// The plan fails only the call it names, on the files it names, as often as it says.
TEST(Files, TheFaultPlanFailsTheNthCallOfItsKindOnItsFile) {
  test::TempDir dir;
  FileFaults faults;
  faults.fail(FileCall::Sync, 2, EIO, "log.dat");
  faults.fail(FileCall::Open, 1, EROFS, "other.dat", 0, 2);
  EXPECT_TRUE(fileWriteRecord(&faults, "log.dat", 0, "a", 1).ok());
  EXPECT_EQ(fileWriteRecord(&faults, "log.dat", 1, "b", 1).error, EIO);
  EXPECT_TRUE(fileWriteRecord(&faults, "log.dat", 2, "c", 1).ok());
  EXPECT_EQ(fileWriteRecord(&faults, "other.dat", 0, "x", 1).error, EROFS);
  EXPECT_EQ(fileReplace(&faults, "other.dat", "x").error, EROFS);  // other.dat.new
  EXPECT_TRUE(fileReplace(&faults, "other.dat", "y").ok());
  faults.fail(FileCall::Rename, 1, EACCES, "other.dat");
  EXPECT_EQ(fileReplace(&faults, "other.dat", "z").error, EACCES);
  std::string all;
  ASSERT_TRUE(fileReadAll("other.dat", all).ok());
  EXPECT_EQ(all, "y");
  EXPECT_EQ(leftBeside("other.dat"), 0);
  // A sync that failed came after the write: the byte is there.
  ASSERT_TRUE(fileReadAll("log.dat", all).ok());
  EXPECT_EQ(all, "abc");
}

// A FIFO would hold an open for ever and a device is no file: both refused at once.
TEST(Files, OnlyRegularFilesAreOpened) {
  test::TempDir dir;
  ASSERT_EQ(::mkfifo("fifo.dat", 0644), 0);
  ASSERT_EQ(::symlink("/dev/zero", "device.dat"), 0);
  for (const char* name : {"fifo.dat", "device.dat"}) {
    SCOPED_TRACE(name);
    std::string data;
    int64_t size = 0;
    OpenFile file;
    const FileResult read = fileReadAll(name, data);
    EXPECT_EQ(read.error, EINVAL);
    EXPECT_EQ(read.message, "not a regular file");
    EXPECT_EQ(fileSize(name, size).message, "not a regular file");
    EXPECT_EQ(fileWriteRecord(name, 0, "x", 1).message, "not a regular file");
    EXPECT_EQ(fileOpenWrite(name, file).message, "not a regular file");
  }
}

TEST(Files, AFolderIsLockedByOneHolderAtATimeAndTheLockNamesIt) {
  test::TempDir dir;
  int holder = -1;
  {
    FolderLock first;
    ASSERT_TRUE(lockFolder(first, holder).ok());
    FolderLock second;
    const FileResult r = lockFolder(second, holder);
    EXPECT_EQ(r.error, EWOULDBLOCK);
    EXPECT_EQ(holder, ::getpid());
    // Another folder is another lock.
    std::filesystem::create_directory("other");
    std::filesystem::current_path("other");
    FolderLock elsewhere;
    EXPECT_TRUE(lockFolder(elsewhere, holder).ok());
    std::filesystem::current_path("..");
  }
  FolderLock again;
  EXPECT_TRUE(lockFolder(again, holder).ok());
}

// A link planted under the name a writer used to make its new file with (sheet.txt.new)
// was followed: the file it pointed at was written over, or cut to nothing when the write
// failed. Every new file is made under a name that nothing had, so the link stays a link
// and the file behind it as it was.
// A name beside the file that something already has (a link planted under it, or a file)
// is passed over for another: the write goes on under a new name and leaves nothing behind.
TEST(Files, ANameBesideTheFileThatIsTakenIsPassedOver) {
  for (const int taken : {1, 3}) {
    SCOPED_TRACE(taken);
    test::TempDir dir;
    FileFaults faults;
    faults.fail(FileCall::Open, 1, EEXIST, "out.txt.new-", 0, taken);
    ASSERT_TRUE(fileReplace(&faults, "out.txt", "new\n").ok());
    std::string data;
    ASSERT_TRUE(fileReadAll("out.txt", data).ok());
    EXPECT_EQ(data, "new\n");
    ASSERT_EQ(faults.planned.size(), 1u);
    EXPECT_EQ(faults.planned.front().seen, taken + 1);  // the names passed over, then its own
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(".")) {
      names.push_back(e.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"out.txt"});
  }
}

TEST(Files, NoNewFileIsWrittenThroughALinkPlantedBesideIt) {
  struct Writer {
    const char* name;
    FileResult (*write)(const std::string& name, bool fail);
  };
  const Writer writers[] = {
      {"fileReplace",
       [](const std::string& name, bool fail) {
         FileFaults faults;
         if (fail) faults.fail(FileCall::Rename, 1, EIO, name);
         return fileReplace(&faults, name, "new\n");
       }},
      {"fileReplaceWith",
       [](const std::string& name, bool fail) {
         return fileReplaceWith(name, [fail](OpenFile& file) {
           if (fail) return FileResult{ENOSPC, "No space left on device"};
           return fileWriteAt(file, 0, "new\n", 4);
         });
       }},
      {"fileCreateWith",
       [](const std::string& name, bool fail) {
         return fileCreateWith(nullptr, name + ".made", [fail](OpenFile& file) {
           if (fail) return FileResult{ENOSPC, "No space left on device"};
           return fileWriteAt(file, 0, "new\n", 4);
         });
       }},
  };
  for (const Writer& w : writers) {
    for (const bool fail : {false, true}) {
      SCOPED_TRACE(std::string(w.name) + (fail ? ", failing" : ""));
      test::TempDir dir;
      ASSERT_TRUE(fileReplace("victim.txt", "the operator's own file\n").ok());
      ASSERT_EQ(::symlink("victim.txt", "out.txt.new"), 0);
      ASSERT_EQ(::symlink("victim.txt", "out.txt.made.new"), 0);
      EXPECT_EQ(w.write("out.txt", fail).ok(), !fail);
      std::string victim;
      ASSERT_TRUE(fileReadAll("victim.txt", victim).ok());
      EXPECT_EQ(victim, "the operator's own file\n");
      EXPECT_TRUE(std::filesystem::is_symlink("out.txt.new"));
    }
  }
}

// A link under the name itself is replaced by the new file, never written through.
TEST(Files, ALinkUnderTheNameIsReplacedNotWrittenThrough) {
  test::TempDir dir;
  ASSERT_TRUE(fileReplace("victim.txt", "keep\n").ok());
  ASSERT_EQ(::symlink("victim.txt", "out.txt"), 0);
  ASSERT_TRUE(fileReplace("out.txt", "new\n").ok());
  std::string data;
  ASSERT_TRUE(fileReadAll("victim.txt", data).ok());
  EXPECT_EQ(data, "keep\n");
  EXPECT_FALSE(std::filesystem::is_symlink("out.txt"));
  // A file that must be new is not made where a link stands.
  EXPECT_EQ(fileCreateWith(nullptr, "out.txt", [](OpenFile&) { return FileResult{}; }).error,
            EEXIST);
}

// A replace, traced and played back to a power loss at every call: the file is the old one
// or the new one, whole, and the new one once the replace has returned. Without the sync
// before the rename, the name could stand with nothing behind it.
TEST(Files, APowerLossAtAnyMomentOfAReplaceLeavesTheOldFileOrTheNew) {
  test::TempDir dir;
  const std::string before(3000, 'o'), after(5000, 'n');
  ASSERT_TRUE(fileReplace("ss.rules", before).ok());
  FileFaults faults;
  faults.tracing = true;
  ASSERT_TRUE(fileReplace(&faults, "ss.rules", after).ok());
  const test::PowerLoss loss({{"ss.rules", before}}, faults.trace);
  int folders = 0;
  for (size_t cut = 0; cut <= faults.trace.size(); ++cut) {
    for (const test::Folder& folder : loss.outcomes(cut)) {
      SCOPED_TRACE("power lost at call " + std::to_string(cut));
      ++folders;
      const auto file = folder.find("ss.rules");
      ASSERT_NE(file, folder.end());
      const bool isNew = file->second == after;
      EXPECT_TRUE(isNew || (cut < faults.trace.size() && file->second == before))
          << file->second.size() << " bytes";
    }
  }
  EXPECT_GT(folders, 3);
}

// The journal of a write in place: a whole one left behind is carried out into the file
// by the next start; one cut short (any length of it, any byte of it lost) is removed and
// the file left alone.
TEST(Files, AWholeJournalIsCarriedOutAndOneNotWholeIsDropped) {
  test::TempDir dir;
  const std::string old = "aaaaaaaaaabbbbbbbbbb";
  ASSERT_TRUE(fileReplace("log.dat", old).ok());
  // The journal a write of "XY" at 3 and "Z" at 25 (past the end) leaves, captured through
  // a sync of the file that fails: the journal stays for the next try.
  FileFaults faults;
  faults.fail(FileCall::Sync, 1, EIO, "log.dat");
  std::string journal;
  {
    OpenFile file;
    ASSERT_TRUE(fileOpenWrite(&faults, "log.dat", file).ok());
    EXPECT_EQ(fileWriteJournaled(file, "log.jnl", {{3, "XY", 2}, {25, "Z", 1}}).error, EIO);
    ASSERT_TRUE(fileReadAll("log.jnl", journal).ok());
  }
  const std::string done = "aaaXYaaaaabbbbbbbbbb" + std::string(5, '\0') + "Z";
  struct Case {
    std::string what, journal, log;
  };
  std::vector<Case> cases = {{"whole", journal, done}};
  for (size_t cut = 0; cut < journal.size(); ++cut) {
    cases.push_back({"cut at " + std::to_string(cut), journal.substr(0, cut), old});
  }
  for (size_t at = 0; at < journal.size(); ++at) {
    std::string lost = journal;
    lost[at] = static_cast<char>(lost[at] ^ 0x5a);
    cases.push_back({"byte " + std::to_string(at) + " lost", lost, old});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made without a sync: the test needs the files, not the disk.
    std::ofstream("log.dat", std::ios::binary | std::ios::trunc) << old;
    std::ofstream("log.jnl", std::ios::binary | std::ios::trunc) << c.journal;
    ASSERT_TRUE(fileFinishJournal(nullptr, "log.dat", "log.jnl").ok());
    std::string log;
    ASSERT_TRUE(fileReadAll("log.dat", log).ok());
    EXPECT_EQ(log, c.log);
    EXPECT_FALSE(std::filesystem::exists("log.jnl"));
  }
  // No journal, nothing to do; a journal without its file is no use and goes.
  EXPECT_TRUE(fileFinishJournal(nullptr, "log.dat", "log.jnl").ok());
  ASSERT_TRUE(fileReplace("log.jnl", journal).ok());
  EXPECT_TRUE(fileFinishJournal(nullptr, "none.dat", "log.jnl").ok());
  EXPECT_FALSE(std::filesystem::exists("log.jnl"));
  EXPECT_FALSE(std::filesystem::exists("none.dat"));
}

// A journaled write lands every piece and leaves no journal; one left by a write that
// failed is carried out first by the next, and a link planted under the journal's name is
// neither followed nor taken for a journal.
TEST(Files, AJournaledWriteLandsItsPiecesAndFinishesOneLeftBehind) {
  test::TempDir dir;
  ASSERT_TRUE(fileReplace("log.dat", "0123456789").ok());
  ASSERT_TRUE(fileReplace("victim.txt", "keep").ok());
  ASSERT_EQ(::symlink("victim.txt", "log.jnl"), 0);
  FileFaults faults;
  faults.fail(FileCall::Sync, 1, EIO, "log.dat");
  OpenFile file;
  ASSERT_TRUE(fileOpenWrite(&faults, "log.dat", file).ok());
  EXPECT_EQ(fileWriteJournaled(file, "log.jnl", {{0, "AB", 2}}).error, EIO);
  EXPECT_TRUE(fileWriteJournaled(file, "log.jnl", {{8, "YZ!", 3}}).ok());
  ASSERT_TRUE(fileClose(file).ok());
  std::string data;
  ASSERT_TRUE(fileReadAll("log.dat", data).ok());
  EXPECT_EQ(data, "AB234567YZ!");
  EXPECT_FALSE(std::filesystem::exists("log.jnl"));
  ASSERT_TRUE(fileReadAll("victim.txt", data).ok());
  EXPECT_EQ(data, "keep");
}

// One log reached from two folders, through a hard link or a link to it, is one lock.
TEST(Files, TheLogFileIsLockedWhateverFolderItIsReachedFrom) {
  test::TempDir dir;
  std::filesystem::create_directories("a");
  std::filesystem::create_directories("b");
  std::filesystem::create_directories("c");
  ASSERT_TRUE(fileReplace("a/ss.dat", "").ok());
  ASSERT_EQ(::link("a/ss.dat", "b/ss.dat"), 0);
  ASSERT_EQ(::symlink("../a/ss.dat", "c/ss.dat"), 0);
  int holder = -1;
  FolderLock first;
  ASSERT_TRUE(lockLogFile(nullptr, "a/ss.dat", first, holder).ok());
  for (const char* other : {"b/ss.dat", "c/ss.dat"}) {
    SCOPED_TRACE(other);
    FolderLock second;
    EXPECT_EQ(lockLogFile(nullptr, other, second, holder).error, EWOULDBLOCK);
    EXPECT_EQ(holder, ::getpid());
  }
  // Anything but a regular file is not locked, and not waited on.
  ASSERT_EQ(::mkfifo("fifo.dat", 0644), 0);
  FolderLock fifo;
  EXPECT_EQ(lockLogFile(nullptr, "fifo.dat", fifo, holder).message, "not a regular file");
  EXPECT_EQ(lockLogFile(nullptr, "none.dat", fifo, holder).error, ENOENT);
}

}  // namespace
}  // namespace sslog
