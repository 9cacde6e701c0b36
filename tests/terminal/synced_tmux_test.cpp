// The real binary's own system calls, seen from outside by strace while it runs in tmux:
// each logged contact's record is written into ss.dat and ss.dat is fsynced, and the system
// says it is done, before the next contact is written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "tmux_session.h"

namespace sslog {
namespace {

struct Call {
  std::string name;  // pwrite64, or fsync for either sync
  int fd = -1;
  std::string text;  // the line as strace wrote it
};

// The writes and syncs of ss.dat in the order strace saw them, each descriptor followed to
// the file it was opened for.
std::vector<Call> logCalls(const std::string& lines) {
  std::vector<Call> calls;
  std::map<int, std::string> files;
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);) {
    const size_t open = line.find(" openat(AT_FDCWD, \"");
    if (open != std::string::npos) {
      const size_t from = open + 19;
      const size_t eq = line.rfind(" = ");
      if (eq != std::string::npos) {
        files[std::atoi(line.c_str() + eq + 3)] = line.substr(from, line.find('"', from) - from);
      }
      continue;
    }
    // The data's sync (fdatasync) puts the record on disk as fsync does.
    for (const char* name : {"pwrite64", "fsync", "fdatasync"}) {
      const size_t at = line.find(std::string(" ") + name + "(");
      if (at == std::string::npos) continue;
      const std::string kind = std::string(name) == "pwrite64" ? name : "fsync";
      Call c{kind, std::atoi(line.c_str() + at + 2 + std::string(name).size()), line};
      if (files[c.fd] == "ss.dat") calls.push_back(c);
    }
  }
  return calls;
}

TEST(SyncedInTmux, EachLoggedContactIsFsyncedByTheRealBinary) {
  if (!test::haveTmux()) GTEST_SKIP() << "tmux is not installed: the sync test cannot run";
  if (std::system("command -v strace >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "strace is not installed (Debian package strace): the sync test cannot run";
  }
  test::TempDir dir;
  const std::string run =
      "sh -c 'strace -f -qq -s 80 -e trace=openat,pwrite64,fsync,fdatasync -o calls " +
      std::string(SSLOG_BINARY) + "; echo $? > code; exec sleep 60'";
  const char* calls[] = {"W1AW", "K1ABC"};
  {
    test::TmuxSession tmux(dir.path(), run);
    ASSERT_TRUE(tmux.startContest()) << tmux.screen();
    tmux.send("-l 20");
    tmux.send("Enter");
    int n = 0;
    for (const char* call : calls) {
      tmux.typeFields({call, "12", "a", "72", "ct"});
      tmux.send("F1");
      ++n;
      // The next form stands ready.
      ASSERT_TRUE(tmux.waitFor("║20  ║        ║           ║" + std::to_string(n + 1)))
          << tmux.screen();
    }
    ASSERT_TRUE(tmux.quit()) << tmux.screen();
    ASSERT_TRUE(test::TmuxSession::waitForExitCode(dir.path(), "0")) << tmux.screen();
  }
  const std::vector<Call> seen = logCalls(test::readFile(dir.path() + "/calls"));
  std::string all;
  for (const Call& c : seen) all += c.text + "\n";
  size_t at = 0;
  for (const char* call : calls) {
    SCOPED_TRACE(call);
    // The contact's record, then a sync of the same file that the system said was done,
    // before anything else is written to it.
    while (at < seen.size() &&
           !(seen[at].name == "pwrite64" && seen[at].text.find(call) != std::string::npos)) {
      ++at;
    }
    ASSERT_LT(at, seen.size()) << all;
    const int fd = seen[at].fd;
    ++at;
    ASSERT_LT(at, seen.size()) << all;
    EXPECT_EQ(seen[at].name, "fsync") << all;
    EXPECT_EQ(seen[at].fd, fd) << all;
    const std::string& text = seen[at].text;
    EXPECT_EQ(text.substr(text.rfind('=')), "= 0") << all;
  }
}

}  // namespace
}  // namespace sslog
