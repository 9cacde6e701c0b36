// A log that spans several pages, read into the store at start-up as main does it, then
// added to, corrected and renumbered: the store, ss.dat after the orderly end and the next
// start all hold the same, right contacts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/store_access.h"
#include "logger_fixture.h"
#include "numbered_contacts.h"
#include "platform/files.h"

namespace sslog {
namespace {

constexpr int kContacts = 300;  // 14,700 bytes: four pages, the last one in part

std::string bytesOf(const ContactRecord& r) {
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

// Contact n of the log, numbered right: CT everywhere but for RI at 100, ME at 200 and NH
// at 300, so that its multipliers lie in pages 0, 1, 2 and 3.
ContactRecord contact(int n) {
  const char* section = n == 100 ? "RI" : n == 200 ? "ME" : n == 300 ? "NH" : "CT";
  ContactRecord r = test::numberedContact(n, section);
  const char* mult = n == 1 ? " 1" : n == 100 ? " 2" : n == 200 ? " 3" : n == 300 ? " 4" : "  ";
  std::memcpy(r.multNumber, mult, 2);
  return r;
}

std::string record(const std::string& log, int n) {
  return log.substr(static_cast<size_t>(n - 1) * sizeof(ContactRecord), sizeof(ContactRecord));
}

// Records 1..count from the store, one after another.
std::string storeContents(Logger& lg, int count) {
  std::string all;
  for (int n = 1; n <= count; ++n) {
    ContactRecord r = blankRecord();
    EXPECT_EQ(getRecord(lg, r, n), 0) << n;
    all += bytesOf(r);
  }
  return all;
}

std::string withoutOffTime(std::string r) {
  return r.replace(offsetof(ContactRecord, offTime), sizeof(ContactRecord::offTime), "    ");
}

TEST(PreloadedLog, ContactsLoggedCorrectedAndRenumberedComeOutRightInTheStoreAndTheFile) {
  std::string log;
  for (int n = 1; n <= kContacts; ++n) log += bytesOf(contact(n));
  ASSERT_TRUE(fileReplace(kContestFile, log).ok());
  std::string during, fileDuring;
  {
    test::LoggerRig rig;
    ASSERT_TRUE(preloadContestFile(kContestFile, rig.lg.contest.preload).ok());
    rig.band("20");
    // F1: contact 301, a new multiplier, written past the file's end in its last page.
    rig.fields({"w1new", "12", "a", "72", "ak"});
    rig.fkey(1);
    // F4: its check corrected, written in place.
    rig.fkey(4);
    for (int i = 0; i < 3; ++i) rig.enter();
    rig.b.text("73");
    rig.fkey(1);
    // F5: contact 100 (page 1) made a CT, which renumbers 200, 300 and 301 (pages 2, 3).
    rig.pickFromList(kContacts + 1 - 100);
    for (int i = 0; i < 4; ++i) rig.enter();
    rig.b.text("CT");
    rig.fkey(1);
    rig.b.call([&](Machine&) {
      during = storeContents(rig.lg, kContacts + 1);
      EXPECT_TRUE(fileReadAll(kContestFile, fileDuring).ok());
    });
    rig.quit();
    const ProgramExit end = rig.run();
    ASSERT_FALSE(end.scriptEnded) << rig.screen();
    EXPECT_EQ(end.code, 0);
  }
  std::vector<std::string> expected;
  for (int n = 1; n <= kContacts; ++n) expected.push_back(bytesOf(contact(n)));
  expected[99].replace(offsetof(ContactRecord, section), 3, "CT ");
  expected[99].replace(offsetof(ContactRecord, multNumber), 2, "  ");
  expected[199].replace(offsetof(ContactRecord, multNumber), 2, " 2");
  expected[299].replace(offsetof(ContactRecord, multNumber), 2, " 3");
  ASSERT_EQ(during.size(), (kContacts + 1) * sizeof(ContactRecord));
  for (int n = 1; n <= kContacts; ++n) {
    ASSERT_EQ(record(during, n), expected[static_cast<size_t>(n - 1)])
        << "the store, contact " << n;
  }
  const std::string added = record(during, kContacts + 1);
  EXPECT_EQ(added.substr(0, 25), "20  W1NEW     12   A73AK ");
  EXPECT_EQ(added.substr(25, 5), " 301 ");
  EXPECT_EQ(added.substr(47, 2), " 4");
  // Corrections are written at once, each at its own number.
  ASSERT_EQ(fileDuring.size(), (kContacts + 1) * sizeof(ContactRecord));
  EXPECT_EQ(record(fileDuring, 100).substr(22, 3), "CT ");
  EXPECT_EQ(record(fileDuring, 301).substr(20, 2), "73");

  std::string after;
  ASSERT_TRUE(fileReadAll(kContestFile, after).ok());
  ASSERT_EQ(after.size(), (kContacts + 1) * sizeof(ContactRecord));
  for (int n = 1; n <= kContacts; ++n) {
    ASSERT_EQ(record(after, n), expected[static_cast<size_t>(n - 1)]) << "ss.dat, contact " << n;
  }
  // The orderly end gives the run's last contact its off time.
  EXPECT_EQ(withoutOffTime(record(after, kContacts + 1)), withoutOffTime(added));

  // The next start reads the file the end wrote and holds it as it is.
  test::LoggerRig rig;
  ASSERT_TRUE(preloadContestFile(kContestFile, rig.lg.contest.preload).ok());
  std::string loaded;
  rig.b.call([&](Machine&) { loaded = storeContents(rig.lg, kContacts + 1); });
  rig.band("20");
  rig.quit();
  ASSERT_FALSE(rig.run().scriptEnded) << rig.screen();
  EXPECT_EQ(rig.lg.contest.qsoCount, kContacts + 1);
  EXPECT_EQ(loaded, after);
}

}  // namespace
}  // namespace sslog
