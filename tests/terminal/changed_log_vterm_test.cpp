// ss.dat changed by another program while the built logger runs in a pty: cut to nothing
// before F5 and F1, written over with another log and then with a shorter backup. The
// logger goes on with the contacts its store holds, says at the next write that the file
// had been changed, and the orderly end leaves the store's whole log in ss.dat.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "core/contact_record.h"
#include "numbered_contacts.h"
#include "platform/files.h"
#include "temp_dir.h"

#ifdef SSLOG_HAVE_VTERM
#include "pty_terminal.h"
#endif

namespace sslog {
namespace {

#ifdef SSLOG_HAVE_VTERM

constexpr int kContacts = 600;
constexpr size_t kRecord = sizeof(ContactRecord);
constexpr char kChanged[] = "SS.DAT CHANGED outside the logger - log written whole";
constexpr char kF1[] = "\x1bOP";
constexpr char kF5[] = "\x1b[15~";
constexpr char kF7[] = "\x1b[18~";

// The log as the orderly end writes it back: numbered again, so that the first contact
// brings the one multiplier (every contact is a CT).
std::string numberedAgain(std::string log) {
  log.replace(offsetof(ContactRecord, multNumber), 2, " 1");
  return log;
}

std::string readLog(const std::string& path) {
  std::string data;
  EXPECT_TRUE(fileReadAll(path, data).ok());
  return data;
}

// As `cp FILE ss.dat` writes: the same file, cut to nothing and written again.
bool copyOver(const std::string& path, const std::string& data) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
  if (fd < 0) return false;
  const bool written = ::write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
  return ::close(fd) == 0 && written;
}

// For a failure: whether the logger still runs, or how it ended (SIGBUS: a touch of memory
// that was the file's).
std::string howItRuns(test::PtyTerminal& term) {
  const int code = term.waitExit(500);
  if (term.endSignal() != 0)
    return "the logger ended by signal " + std::to_string(term.endSignal());
  if (code >= 0) return "the logger ended with exit code " + std::to_string(code);
  return "the logger still runs";
}

// The logger on a log of 600 contacts, on the logging screen with the band answered and
// the newest contact in the panel.
void startOnTheLog(test::PtyTerminal& term) {
  ASSERT_TRUE(term.started());
  ASSERT_TRUE(term.waitFor("Enter Current Band", 8000)) << term.contents();
  term.type("20\r");
  ASSERT_TRUE(term.waitFor("Logging QSO")) << term.contents();
  ASSERT_NE(term.row(14).find("K600"), std::string::npos) << term.contents();
}

// A new contact, W1NEW, typed and logged with F1.
void logNewContact(test::PtyTerminal& term) {
  term.type("w1new\r12\ra\r72\rct");
  ASSERT_TRUE(term.waitFor("ct")) << term.contents();
  term.type(kF1);
}

// ESC and Y, and the end's exit code; the signal that ended it, if one did, is named.
void endOrderly(test::PtyTerminal& term) {
  term.type("\x1b");
  ASSERT_TRUE(term.waitFor("Take a break")) << term.contents();
  term.type("y");
  EXPECT_EQ(term.waitExit(8000), 0) << howItRuns(term);
}

// ss.dat after the end: the 600 contacts as they were and W1NEW after them.
void expectTheWholeLog(const std::string& path, const std::string& original) {
  const std::string log = readLog(path);
  ASSERT_EQ(log.size(), (kContacts + 1) * kRecord);
  EXPECT_TRUE(log.substr(0, kContacts * kRecord) == numberedAgain(original))
      << "the run's 600 contacts, as its store holds them";
  EXPECT_EQ(log.substr(kContacts * kRecord, 25), "20  W1NEW     12   A72CT ");
}

TEST(ChangedLogInPty, CutToNothingBeforeF5AndF1TheLoggerRunsOnAndTheEndWritesTheWholeLog) {
  test::TempDir dir;
  const std::string path = dir.path() + "/ss.dat";
  const std::string original = test::numberedLog(kContacts);
  ASSERT_TRUE(fileReplace(path, original).ok());
  test::PtyTerminal term(dir.path(), nullptr, false);
  ASSERT_NO_FATAL_FAILURE(startOnTheLog(term));
  ASSERT_EQ(::truncate(path.c_str(), 0), 0);  // truncate -s 0 ss.dat
  // F5's list reads the newest contacts from the store: they are all still there.
  term.type(kF5);
  ASSERT_TRUE(term.waitFor("Select Item to Edit")) << howItRuns(term) << "\n" << term.contents();
  EXPECT_NE(term.contents().find("K600"), std::string::npos) << term.contents();
  term.type("\x1b");
  ASSERT_TRUE(term.waitFor("Logging QSO")) << term.contents();
  ASSERT_NO_FATAL_FAILURE(logNewContact(term));
  ASSERT_TRUE(term.waitFor(kChanged)) << howItRuns(term) << "\n" << term.contents();
  // Written at once: the file holds the whole log again, before the end.
  EXPECT_EQ(readLog(path).size(), (kContacts + 1) * kRecord);
  ASSERT_TRUE(term.pumpUntil([&] { return term.row(14).find("W1NEW") != std::string::npos; }, 5000))
      << term.contents();
  EXPECT_NE(term.row(13).find("K600"), std::string::npos) << term.contents();
  ASSERT_NO_FATAL_FAILURE(endOrderly(term));
  expectTheWholeLog(path, original);
}

TEST(ChangedLogInPty, WrittenOverWithAnotherLogAndThenABackupTheStoreKeepsItsOwn) {
  test::TempDir dir;
  const std::string path = dir.path() + "/ss.dat";
  const std::string original = test::numberedLog(kContacts);
  ASSERT_TRUE(fileReplace(path, original).ok());
  test::PtyTerminal term(dir.path(), nullptr, false);
  ASSERT_NO_FATAL_FAILURE(startOnTheLog(term));
  // cp other.dat ss.dat: another log of the same length over it.
  ASSERT_TRUE(copyOver(path, test::otherStationLog(kContacts)));
  // F7's list over the panel and back: the panel is drawn again from the store.
  term.type(kF7);
  ASSERT_TRUE(term.waitFor("Alberta")) << term.contents();
  term.type(" ");
  ASSERT_TRUE(term.waitFor("Logging QSO")) << term.contents();
  EXPECT_NE(term.row(14).find("K600"), std::string::npos) << term.contents();
  EXPECT_EQ(term.contents().find("N600"), std::string::npos) << term.contents();
  // cp backup.dat ss.dat: the first 100 contacts, an older copy, over it.
  ASSERT_TRUE(copyOver(path, original.substr(0, 100 * kRecord)));
  ASSERT_NO_FATAL_FAILURE(logNewContact(term));
  ASSERT_TRUE(term.waitFor(kChanged)) << howItRuns(term) << "\n" << term.contents();
  // The contact just logged, and every one before it, are in the file at once.
  const std::string afterF1 = readLog(path);
  ASSERT_EQ(afterF1.size(), (kContacts + 1) * kRecord);
  EXPECT_TRUE(afterF1.substr(0, kContacts * kRecord) == numberedAgain(original));
  ASSERT_NO_FATAL_FAILURE(endOrderly(term));
  expectTheWholeLog(path, original);
}

#else

TEST(ChangedLogInPty, NeedsLibvterm) {
  GTEST_SKIP() << "libvterm-dev is not installed: the binary cannot be run under libvterm";
}

#endif

}  // namespace
}  // namespace sslog
