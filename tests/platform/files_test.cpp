#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "temp_dir.h"

namespace sslog {
namespace {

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
  EXPECT_NE(::access("sheet.txt.new", F_OK), 0);  // no leftover beside it
  // Where the new file cannot be made, the old one stays as it was.
  ASSERT_EQ(::mkdir("sheet.txt.new", 0755), 0);
  EXPECT_FALSE(fileReplace("sheet.txt", "third\n").ok());
  ASSERT_TRUE(fileReadAll("sheet.txt", all).ok());
  EXPECT_EQ(all, "second\n");
}

TEST(Files, AnUnsyncedReplaceTakesWhatTheWriterPutsOrLeavesTheOldFile) {
  test::TempDir dir;
  ASSERT_TRUE(fileReplace("sheet.txt", "old sheet, longer than the new one\n").ok());
  const FileResult done = fileReplaceUnsynced("sheet.txt", [](OpenFile& file) {
    FileResult r = fileWriteAt(file, 0, "new ", 4);
    if (r.ok()) r = fileWriteAt(file, 4, "sheet\n", 6);
    return r;
  });
  ASSERT_TRUE(done.ok()) << done.message;
  std::string all;
  ASSERT_TRUE(fileReadAll("sheet.txt", all).ok());
  EXPECT_EQ(all, "new sheet\n");
  EXPECT_NE(::access("sheet.txt.new", F_OK), 0);
  // A writer that fails part-way: its failure is the result, the old file stays and
  // nothing is left beside it.
  const FileResult full = fileReplaceUnsynced("sheet.txt", [](OpenFile& file) {
    if (FileResult r = fileWriteAt(file, 0, "half", 4); !r.ok()) return r;
    return FileResult{ENOSPC, "No space left on device"};
  });
  EXPECT_EQ(full.error, ENOSPC);
  ASSERT_TRUE(fileReadAll("sheet.txt", all).ok());
  EXPECT_EQ(all, "new sheet\n");
  EXPECT_NE(::access("sheet.txt.new", F_OK), 0);
  // A directory where the file should be: the rename fails, and the written file goes.
  ASSERT_EQ(::mkdir("folder.txt", 0755), 0);
  const FileResult blocked = fileReplaceUnsynced(
      "folder.txt", [](OpenFile& file) { return fileWriteAt(file, 0, "x", 1); });
  EXPECT_EQ(blocked.error, EISDIR);
  EXPECT_NE(::access("folder.txt.new", F_OK), 0);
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

}  // namespace
}  // namespace sslog
