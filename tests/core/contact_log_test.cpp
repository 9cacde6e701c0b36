// The contact log on its own, with no toolkit, machine or screen: contacts logged and
// corrected, the dupe search, the walk, the full save, and failures coming back as results
// that leave the store and ss.dat in step.
#include "core/contact_log.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "core/log_walk.h"
#include "platform/file_faults.h"
#include "platform/files.h"

namespace sslog {
namespace {

struct Contact {
  const char* call;
  const char* section;
};

ContactRecord contactRecord(const Contact& c, int32_t n) {
  ContactRecord r = blankRecord();
  setField(r.band, "20");
  setField(r.call, c.call);
  setField(r.section, c.section);
  setMyNumber(r, n);
  return r;
}

std::string bytesOf(const ContactRecord& r) {
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

class ContactLogTest : public ::testing::Test {
 protected:
  // A log of `capacity` elements on an empty ss.dat, as the logger's start leaves it.
  void open(int32_t capacity) {
    log.faults = &faults;
    ASSERT_GT(createContactStore(log, capacity), 0);
    ASSERT_TRUE(createContestFile(log).ok());
    const LogLoad load = loadContacts(log);
    ASSERT_TRUE(load.read.ok());
    ASSERT_EQ(load.put, 0);
  }
  ContactAdd add(const Contact& c) { return addContact(log, contactRecord(c, log.qsoCount + 1)); }
  std::string stored(int32_t n) const {
    ContactRecord r = blankRecord();
    EXPECT_EQ(getContact(log, n, r), 0) << n;
    return bytesOf(r);
  }
  // Contacts 1..qsoCount as the store holds them, one after the other, as ss.dat should.
  std::string storedLog() const {
    std::string all;
    for (int32_t n = 1; n <= log.qsoCount; ++n) all += stored(n);
    return all;
  }
  static std::string file() {
    std::string bytes;
    EXPECT_TRUE(fileReadAll(kContestFile, bytes).ok());
    return bytes;
  }
  std::vector<std::string> worked() const {
    return {log.workedSections.items.begin(), log.workedSections.items.begin() + log.multCount};
  }

  FileFaults faults;
  ContactLog log;
};

TEST_F(ContactLogTest, AContactIsNumberedInTheStoreAndWrittenAsGiven) {
  open(100);
  struct Step {
    Contact contact;
    const char* number;  // the store's copy
  };
  const Step steps[] = {
      {{"W1AW", "ct"}, " 1"},    {{"K1ABC", "EMA"}, " 2"}, {{"N5KO", "CT"}, "  "},
      {{"VE3XYZ", "ONE"}, " 3"}, {{"K9A", "AL"}, " 4"},
  };
  std::string written;
  for (const Step& s : steps) {
    const ContactRecord given = contactRecord(s.contact, log.qsoCount + 1);
    const ContactAdd a = addContact(log, given);
    ASSERT_EQ(a.stored, 0) << s.contact.call;
    EXPECT_EQ(a.number, log.qsoCount);
    EXPECT_TRUE(a.written.file.ok()) << a.written.file.message;
    EXPECT_FALSE(a.written.whole);
    ContactRecord back = blankRecord();
    ASSERT_EQ(getContact(log, a.number, back), 0);
    EXPECT_EQ(fieldText(back.multNumber), s.number) << s.contact.call;
    // ss.dat gets the record as it was given: the number reaches it at the full save.
    written += bytesOf(given);
    EXPECT_EQ(file(), written) << s.contact.call;
  }
  EXPECT_EQ(log.qsoCount, 5);
  EXPECT_EQ(log.multCount, 4);
  EXPECT_EQ(worked(), (std::vector<std::string>{"AL ", "CT ", "EMA", "ONE"}));  // sorted
  EXPECT_EQ(contestScore(log), 2 * 5 * 4);
  // The dupe search: letters without case, the first of them, and only logged contacts.
  ContactRecord typed = blankRecord();
  setField(typed.call, "n5ko");
  EXPECT_EQ(findDupe(log, typed), 3);
  setField(typed.call, "W1AW/M");
  EXPECT_EQ(findDupe(log, typed), 0);
  ASSERT_EQ(putContact(log, 6, contactRecord({"K0PAST", "IA"}, 6)), 0);  // past the log
  setField(typed.call, "K0PAST");
  EXPECT_EQ(findDupe(log, typed), 0);
}

TEST_F(ContactLogTest, AFullStoreRefusesTheContactAndNothingElseHappens) {
  open(3);  // contacts 1 and 2
  ASSERT_EQ(add({"W1AW", "CT"}).stored, 0);
  ASSERT_EQ(add({"K1ABC", "EMA"}).stored, 0);
  const std::string before = file();
  const ContactAdd refused = add({"N5KO", "STX"});
  EXPECT_EQ(refused.stored, kStoreOutOfRange);
  EXPECT_EQ(log.qsoCount, 2);
  EXPECT_EQ(log.multCount, 2);
  EXPECT_EQ(file(), before);
}

TEST_F(ContactLogTest, AFailedWriteComesBackAndTheNextWriteCatchesTheFileUp) {
  open(100);
  ASSERT_TRUE(add({"W1AW", "CT"}).written.file.ok());
  const std::string one = file();
  // A disk that fills up part of the way through the record.
  faults.fail(FileCall::Write, 1, ENOSPC, kContestFile, 20);
  const ContactAdd failed = add({"K1ABC", "EMA"});
  EXPECT_EQ(failed.stored, 0);
  EXPECT_EQ(failed.written.file.error, ENOSPC);
  // The store has it, numbered; the file is as it was, whole records only.
  EXPECT_EQ(log.qsoCount, 2);
  EXPECT_EQ(log.multCount, 2);
  EXPECT_EQ(file(), one);
  // The next contact's write takes the one the file lacks first, from the store.
  faults.planned.clear();
  const ContactRecord third = contactRecord({"N5KO", "STX"}, 3);
  ASSERT_TRUE(addContact(log, third).written.file.ok());
  EXPECT_EQ(file(), one + stored(2) + bytesOf(third));
  // The full save makes the file the store's log, every number in it.
  const LogSave save = saveLog(log);
  EXPECT_TRUE(save.written.file.ok());
  EXPECT_EQ(save.renumbered.count, 0);
  EXPECT_EQ(file(), storedLog());
}

TEST_F(ContactLogTest, ACorrectionRenumbersTheWholeLogOnlyWhenAsked) {
  open(100);
  for (const Contact& c : {Contact{"W1AW", "CT"}, {"K1ABC", "EMA"}, {"N5KO", "STX"}}) {
    ASSERT_EQ(add(c).stored, 0);
  }
  ASSERT_EQ(log.multCount, 3);
  // K1ABC was in CT after all: EMA is no multiplier, and STX is the second.
  const ContactRecord corrected = contactRecord({"K1ABC", "CT"}, 2);
  const ContactReplace kept = replaceContact(log, 2, corrected, false);
  EXPECT_EQ(kept.stored, 0);
  EXPECT_TRUE(kept.written.file.ok());
  EXPECT_EQ(log.multCount, 3);  // not counted again
  const ContactReplace renumbered = replaceContact(log, 2, corrected, true);
  EXPECT_TRUE(renumbered.written.file.ok());
  EXPECT_EQ(renumbered.renumbered.count, 0);
  EXPECT_EQ(log.multCount, 2);
  EXPECT_EQ(worked(), (std::vector<std::string>{"CT ", "STX"}));  // record order
  ContactRecord r = blankRecord();
  ASSERT_EQ(getContact(log, 2, r), 0);
  EXPECT_EQ(fieldText(r.multNumber), "  ");
  ASSERT_EQ(getContact(log, 3, r), 0);
  EXPECT_EQ(fieldText(r.multNumber), " 2");
  EXPECT_EQ(file().substr(sizeof(ContactRecord), sizeof(ContactRecord)), bytesOf(corrected));
}

TEST_F(ContactLogTest, ALogLongerThanTheStoreSaysWhichContactsItCannotGive) {
  // 330 contacts in ss.dat, a store of 328 elements: contacts 328..330 are not in it.
  std::string bytes;
  for (int32_t n = 1; n <= 330; ++n) bytes += bytesOf(contactRecord({"W1AW", "CT"}, n));
  ASSERT_TRUE(fileReplace(kContestFile, bytes).ok());
  ASSERT_GT(createContactStore(log, 328), 0);
  const LogLoad load = loadContacts(log);
  ASSERT_TRUE(load.read.ok());
  EXPECT_EQ(load.put, kStoreOutOfRange);  // the first it could not take
  EXPECT_EQ(log.qsoCount, 330);
  std::vector<int32_t> visited, missing;
  const StoreMiss walked = readContacts(
      log, 1, log.qsoCount, [&](int32_t n, const ContactRecord&) { visited.push_back(n); },
      [&](int32_t n) { missing.push_back(n); });
  EXPECT_EQ(visited.size(), 327u);
  EXPECT_EQ(visited.back(), 327);
  EXPECT_EQ(missing, (std::vector<int32_t>{328, 329, 330}));
  EXPECT_EQ(walked.count, 3);
  EXPECT_EQ(walked.first, 328);
  EXPECT_EQ(walked.code, kStoreOutOfRange);
  // The renumbering and the save report the same, and the file keeps what the store lacks.
  const LogSave save = saveLog(log);
  EXPECT_EQ(save.renumbered.count, 3);
  EXPECT_EQ(save.renumbered.first, 328);
  EXPECT_TRUE(save.written.file.ok());
  EXPECT_EQ(file().substr(327 * sizeof(ContactRecord)), bytes.substr(327 * sizeof(ContactRecord)));
}

TEST_F(ContactLogTest, AFileChangedBehindTheLogGetsTheWholeLogAtTheNextWrite) {
  open(100);
  for (const Contact& c : {Contact{"W1AW", "CT"}, {"K1ABC", "EMA"}, {"N5KO", "STX"}}) {
    ASSERT_EQ(add(c).stored, 0);
  }
  // Another program cuts the log to its first contact.
  ASSERT_TRUE(fileReplace(kContestFile, file().substr(0, sizeof(ContactRecord))).ok());
  // A whole rewrite that fails is due again at the next write, whole.
  faults.fail(FileCall::Write, 1, EIO, kContestFile);
  const LogWrite failed = writeAllContacts(log);
  EXPECT_EQ(failed.file.error, EIO);
  EXPECT_TRUE(failed.whole);
  faults.planned.clear();
  const ContactRecord fourth = contactRecord({"K9A", "AL"}, 4);
  const ContactAdd a = addContact(log, fourth);
  EXPECT_TRUE(a.written.file.ok());
  EXPECT_TRUE(a.written.whole);
  EXPECT_EQ(file(), storedLog());
  // Left as the log now: the next write is an ordinary one.
  EXPECT_FALSE(writeAllContacts(log).whole);
}

}  // namespace
}  // namespace sslog
