// What the start settles before the screen is taken: one copy of the logger per folder and
// per log, whatever the system can tell of the copy that holds it.
#include "core/start_checks.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "temp_dir.h"

namespace sslog {
namespace {

// Some network file systems lock nothing at all: the run goes on as it always did.
TEST(ClaimFolder, AFolderOrALogThatCannotBeLockedAtAllRunsOn) {
  for (const char* what : {".", "ss.dat"}) {
    SCOPED_TRACE(what);
    test::TempDir dir;
    std::ofstream("ss.dat").close();
    FileFaults faults;
    faults.fail(FileCall::Lock, 1, ENOLCK, what);
    FolderLock folder, log;
    std::string refusal;
    EXPECT_TRUE(claimFolder(folder, log, refusal, &faults));
    EXPECT_EQ(refusal, "");
    // The lock did fail: the run went on without it, not past it.
    ASSERT_EQ(faults.planned.size(), 1u);
    EXPECT_GE(faults.planned.front().seen, 1);
  }
}

// The holder is named when the kernel's list shows it, and left out when it does not: never
// "(process 0)".
TEST(ClaimFolder, TheRefusalNamesTheHolderOnlyWhereTheSystemShowsIt) {
  test::TempDir dir;
  std::ofstream("ss.dat").close();
  std::ofstream("no-locks").close();
  FolderLock held;
  int holder = 0;
  ASSERT_TRUE(lockFolder(held, holder).ok());
  FileFaults unnamed;
  unnamed.lockList = "no-locks";
  const std::string pid = std::to_string(::getpid());
  struct Case {
    FileFaults* faults;
    const char* refusal;
  };
  const std::string named = "sslog: this folder is in use by another sslog (process " + pid + ")\n";
  const Case cases[] = {{nullptr, named.c_str()},
                        {&unnamed, "sslog: this folder is in use by another sslog\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    FolderLock folder, log;
    std::string refusal;
    EXPECT_FALSE(claimFolder(folder, log, refusal, c.faults));
    EXPECT_EQ(refusal, c.refusal);
  }
}

// One ss.dat reached from two folders, here through a hard link: both copies used to run
// and log over each other's records.
TEST(ClaimFolder, TheSameLogFromAnotherFolderIsRefused) {
  test::TempDir dir;
  std::filesystem::create_directories("first");
  std::filesystem::create_directories("second");
  std::ofstream("first/ss.dat").close();
  ASSERT_EQ(::link("first/ss.dat", "second/ss.dat"), 0);
  FolderLock folder1, log1, folder2, log2;
  std::string refusal;
  std::filesystem::current_path("first");
  ASSERT_TRUE(claimFolder(folder1, log1, refusal));
  std::filesystem::current_path("../second");
  EXPECT_FALSE(claimFolder(folder2, log2, refusal));
  EXPECT_EQ(refusal, "sslog: ss.dat is in use by another sslog (process " +
                         std::to_string(::getpid()) + ")\n");
  std::filesystem::current_path("..");
}

}  // namespace
}  // namespace sslog
