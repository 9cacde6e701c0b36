// The call index and the sections seen against the searches of the store they stand in
// for: the table on its own under links and unlinks, random logs logged and corrected
// through the contact log under both rule sets, the index built in one pass (short, and
// in stretches) and the sections by the renumbering pass, and a store that cannot give
// every contact.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/call_index.h"
#include "core/contact_log.h"
#include "core/section_table.h"
#include "platform/files.h"
#include "platform/parallel.h"

namespace sslog {
namespace {

// A call as the record holds it: the text, blanks after it.
ContactRecord withCall(const std::string& call) {
  ContactRecord r = blankRecord();
  std::memcpy(r.call, call.data(), std::min(call.size(), sizeof r.call));
  return r;
}

// Only a..z fold: '@' and '`', '[' and '{' stay apart, as the store's search keeps them.
std::string folded(const char (&call)[10]) {
  std::string s(call, sizeof call);
  for (char& c : s) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  return s;
}

// Calls that the index must tell apart or take as one: case, blanks before and inside,
// and the characters a fold of bit 5 alone would confuse.
const std::vector<std::string> kCalls = {
    "W1AW", "w1aw",     "W1aW",     " W1AW",   "W1 AW",   "K1@",        "K1`",
    "K1[",  "K1{",      "K1ABC",    "k1abc",   "K1ABCD",  "",           "N5KO",
    "n5ko", "VE3XYZ/M", "ve3xyz/m", "KP4\xA2", "KP4\x82", "AAAAAAAAAA", "aaaaaaaaaa",
};

// A call of the list with each letter in a case of its own.
std::string mixedCase(const std::string& call, std::mt19937& random) {
  std::string s = call;
  for (char& c : s) {
    if (random() % 2 == 0) continue;
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 32);
    else if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c + 32);
  }
  return s;
}

// ---- the table on its own

// Calls in a vector the table reads, element n at calls[n].
struct Calls {
  std::vector<ContactRecord> records{blankRecord()};
  static bool call(const void* self, int32_t n, CallField& out) {
    const auto& r = static_cast<const Calls*>(self)->records;
    if (n < 1 || static_cast<size_t>(n) >= r.size()) return false;
    std::memcpy(out, r[static_cast<size_t>(n)].call, sizeof out);
    return true;
  }
  CallSource source() const { return {this, call}; }
};

// Thousands of calls, many alike, linked and unlinked at random: the table always gives
// the first element of each, as a map of the folded calls does. Enough of them that the
// parts grow and runs of full slots form, where an unlink must move the later ones back.
TEST(CallIndex, GivesEachCallsFirstElementThroughLinksUnlinksAndGrowth) {
  std::mt19937 random(4711);
  Calls calls;
  CallIndex index;
  constexpr int32_t kElements = 6000;
  for (int32_t n = 1; n <= kElements; ++n) {
    calls.records.push_back(withCall("K" + std::to_string(random() % 2500)));
    linkCall(index, calls.records.back().call, n, calls.source());
  }
  const auto firsts = [&] {
    std::map<std::string, int32_t> first;
    for (int32_t n = kElements; n >= 1; --n) first[folded(calls.records[n].call)] = n;
    return first;
  };
  const auto check = [&](const char* when) {
    for (const auto& [call, n] : firsts()) {
      CallField typed;
      std::memcpy(typed, call.data(), sizeof typed);
      ASSERT_EQ(indexedCall(index, typed, calls.source()), n) << call << " " << when;
    }
  };
  check("after the links");
  for (int round = 0; round < 3000; ++round) {
    const auto n = static_cast<int32_t>(1 + random() % kElements);
    const ContactRecord before = calls.records[static_cast<size_t>(n)];
    const ContactRecord after = withCall("K" + std::to_string(random() % 2600));
    // As the contact log does: the old call's next element looked up while n still has it.
    int32_t next = 0;
    for (int32_t m = n + 1; m <= kElements && next == 0; ++m) {
      if (folded(calls.records[m].call) == folded(before.call)) next = m;
    }
    unlinkCall(index, before.call, n, next, calls.source());
    calls.records[static_cast<size_t>(n)] = after;
    linkCall(index, after.call, n, calls.source());
    if (round % 500 == 0) check(("round " + std::to_string(round)).c_str());
  }
  check("at the end");
  CallField none;
  std::memcpy(none, "K9999     ", sizeof none);
  EXPECT_EQ(indexedCall(index, none, calls.source()), 0);
}

// The fill of a long log from stretches at once: each call's first element,
// and a part too small for what the hash gave it filled again as it should be.
TEST(CallIndex, TheFillFromStretchesAtOnceKeepsTheEarliestElement) {
  for (const int32_t room : {4000, 0}) {
    std::mt19937 random(5);
    Calls calls;
    for (int32_t n = 1; n <= 4000; ++n) {
      calls.records.push_back(withCall(mixedCase("W" + std::to_string(random() % 3000), random)));
    }
    CallIndex index;
    prepareCallIndex(index, room);
    std::vector<CallFill> fills(4);
    runInParts(fills.size(), [&](size_t i) {
      const auto first = 1 + static_cast<int32_t>(i) * 1000;
      fillCalls(index, calls.records.data() + 1, first, first + 999, fills[i]);
    });
    finishCallIndex(index, calls.records.data() + 1, 4000, fills);
    EXPECT_TRUE(index.built);
    std::map<std::string, int32_t> first;
    for (int32_t n = 4000; n >= 1; --n) first[folded(calls.records[n].call)] = n;
    for (const auto& [call, n] : first) {
      CallField typed;
      std::memcpy(typed, call.data(), sizeof typed);
      ASSERT_EQ(indexedCall(index, typed, calls.source()), n) << call << " room for " << room;
    }
    // Linked on afterwards, as the contacts logged after the start are.
    calls.records.push_back(withCall("W1NEW"));
    linkCall(index, calls.records.back().call, 4001, calls.source());
    EXPECT_EQ(indexedCall(index, calls.records.back().call, calls.source()), 4001);
  }
}

// ---- the contact log

// A log on ss.dat (or another name) as the start leaves it: loaded, then renumbered.
void openLog(ContactLog& log, const std::string& file, int32_t capacity, ContestRules rules) {
  log.dataFile = file;
  ASSERT_GT(createContactStore(log, capacity), 0);
  log.workedSections = StringArray{
      std::vector<std::string>(static_cast<size_t>(sectionTableFor(rules).count)), 1, 1};
  ASSERT_TRUE(createContestFile(log).ok());
  ASSERT_TRUE(loadContacts(log).read.ok());
  renumberContacts(log);
}

std::string storeBytes(const ContactLog& log) {
  std::string all;
  ContactRecord r = blankRecord();
  for (int32_t n = 0; n <= log.qsoCount; ++n) {
    if (getContact(log, n, r) == 0) all.append(reinterpret_cast<const char*>(&r), sizeof r);
  }
  return all;
}

class RandomLogs : public ::testing::TestWithParam<ContestRules> {
 protected:
  ContactRecord randomContact(int32_t n) {
    const char* sections[] = {"CT", "ct", "EMA", "eMa", "", "ONE", "[A", "{A", "YU", "NT"};
    ContactRecord r = withCall(mixedCase(kCalls[random() % kCalls.size()], random));
    setField(r.band, "20");
    setField(r.section, sections[random() % std::size(sections)]);
    setMyNumber(r, n);
    return r;
  }
  // Every call of the list, in cases of its own, asked of both: the index's answer (the
  // log keeps it built all along) and the store's search.
  void askEveryCall(ContactLog& asked, const std::string& when) {
    ASSERT_EQ(asked.sectionsThrough, asked.qsoCount) << when;
    for (const std::string& call : kCalls) {
      const ContactRecord typed = withCall(mixedCase(call, random));
      ASSERT_EQ(findDupe(asked, typed), findDupeInStore(asked, typed))
          << "'" << call << "' " << when;
      ASSERT_TRUE(asked.calls.built) << when;  // the first search built it
      ASSERT_EQ(asked.calls.through, asked.qsoCount) << when;
    }
  }
  std::mt19937 random{20261221};
  ContactLog log;   // with its index and sections seen
  ContactLog twin;  // the same steps, every answer from a search of the store
};

// Contacts logged, corrected as F4 does (no renumbering) and as F5 does, and the newest
// contact's off time put as the end puts it, in random order: after each step every call
// gets the store's answer, and the two logs hold the same numbers and worked sections.
TEST_P(RandomLogs, TheIndexAndTheSectionsSeenAnswerAsTheStoreDoes) {
  openLog(log, "ss.dat", 2000, GetParam());
  openLog(twin, "twin.dat", 2000, GetParam());
  for (int step = 0; step < 500; ++step) {
    dropLogIndexes(twin);  // its step's numbering comes from a search of the store
    const auto kind = log.qsoCount < 3 ? 0u : static_cast<unsigned>(random() % 10);
    std::string what;
    if (kind < 6) {
      const ContactRecord r = randomContact(log.qsoCount + 1);
      ASSERT_EQ(addContact(log, r).stored, 0);
      ASSERT_EQ(addContact(twin, r).stored, 0);
      what = "add " + std::to_string(log.qsoCount);
    } else if (kind < 9) {
      const auto n = static_cast<int32_t>(1 + random() % static_cast<unsigned>(log.qsoCount));
      const ContactRecord r = randomContact(n);
      const bool renumber = kind == 8;
      ASSERT_EQ(replaceContact(log, n, r, renumber).stored, 0);
      ASSERT_EQ(replaceContact(twin, n, r, renumber).stored, 0);
      what = "replace " + std::to_string(n) + (renumber ? " renumbered" : "");
    } else {
      ContactRecord r = blankRecord();
      ASSERT_EQ(getContact(log, log.qsoCount, r), 0);
      setField(r.offTime, "2359");
      ASSERT_EQ(putContact(log, log.qsoCount, r), 0);
      ASSERT_EQ(putContact(twin, log.qsoCount, r), 0);
      what = "off time";
    }
    askEveryCall(log, "after step " + std::to_string(step) + ", " + what);
    ASSERT_EQ(log.multCount, twin.multCount) << what;
    ASSERT_EQ(log.workedSections.items, twin.workedSections.items) << what;
    ASSERT_EQ(storeBytes(log), storeBytes(twin)) << what;
  }
  // A new start on the log as it now is: the renumbering and the first search fill them
  // the same way.
  ASSERT_TRUE(writeAllContacts(log).file.ok());
  ContactLog again;
  openLog(again, "ss.dat", 2000, GetParam());
  ASSERT_EQ(again.qsoCount, log.qsoCount);
  askEveryCall(again, "after a new start");
  EXPECT_EQ(again.multCount, log.multCount);
}

// The index made a slice at a time while contacts inside the slices made so far are
// corrected: once whole it answers every call as the store's search does, and until then
// the dupe search goes through the log. A contact added past it gives it up.
TEST_P(RandomLogs, TheIndexMadeInSlicesAnswersAsTheStoreDoes) {
  openLog(log, "ss.dat", 2000, GetParam());
  for (int32_t n = 1; n <= 600; ++n) ASSERT_EQ(addContact(log, randomContact(n)).stored, 0);
  clearCallIndex(log.calls);
  bool more = extendCallIndex(log, 37, true);
  int slices = 1;
  while (more) {
    ASSERT_LT(log.calls.through, log.qsoCount);
    const auto n = static_cast<int32_t>(1 + random() % static_cast<unsigned>(log.calls.through));
    ASSERT_EQ(replaceContact(log, n, randomContact(n), false).stored, 0);
    const ContactRecord typed = withCall(mixedCase(kCalls[random() % kCalls.size()], random));
    ASSERT_EQ(findDupe(log, typed), findDupeInStore(log, typed)) << "slice " << slices;
    more = extendCallIndex(log, 37, false);
    ++slices;
  }
  EXPECT_EQ(slices, (600 + 36) / 37);
  ASSERT_TRUE(log.calls.built);
  ASSERT_EQ(log.calls.through, log.qsoCount);
  askEveryCall(log, "after the slices");
  // Begun again, then a contact added before it is whole: given up, no more slices.
  clearCallIndex(log.calls);
  ASSERT_TRUE(extendCallIndex(log, 37, true));
  ASSERT_EQ(addContact(log, randomContact(log.qsoCount + 1)).stored, 0);
  EXPECT_FALSE(extendCallIndex(log, 37, false));
  askEveryCall(log, "after a contact added while it was made");
}

// Many contacts of one call, then the first few corrected away in turn: each time the
// next becomes the dupe, and the last one gone leaves none.
TEST_P(RandomLogs, ACorrectedFirstContactHandsTheDupeToTheNextWithItsCall) {
  openLog(log, "ss.dat", 100, GetParam());
  for (int32_t n = 1; n <= 40; ++n) {
    ContactRecord r = withCall(n % 4 == 0 ? "w1aw" : "K" + std::to_string(n));
    setField(r.section, "CT");
    ASSERT_EQ(addContact(log, r).stored, 0);
  }
  const ContactRecord typed = withCall("W1AW");
  for (int32_t n = 4; n <= 40; n += 4) {
    EXPECT_EQ(findDupe(log, typed), n);
    ContactRecord r = withCall("N" + std::to_string(n));
    setField(r.section, "CT");
    ASSERT_EQ(replaceContact(log, n, r, false).stored, 0);
  }
  EXPECT_EQ(findDupe(log, typed), 0);
  EXPECT_EQ(findDupeInStore(log, typed), 0);
  // A correction back to the call makes it the first again.
  ASSERT_EQ(replaceContact(log, 17, withCall("W1Aw"), false).stored, 0);
  EXPECT_EQ(findDupe(log, typed), 17);
}

// The only contact of a section corrected to another by F4 (no renumbering): that
// section is new again at the next contact, and the one it took is not, as a search of
// the log before the new contact says.
TEST_P(RandomLogs, ASectionCorrectedAwayIsNewAgainAtTheNextContact) {
  openLog(log, "ss.dat", 100, GetParam());
  const auto logOne = [&](const char* call, const char* section) {
    ContactRecord r = withCall(call);
    setField(r.section, section);
    return addContact(log, r).multiplier.fresh;
  };
  EXPECT_TRUE(logOne("K1A", "CT"));
  EXPECT_TRUE(logOne("K1B", "EMA"));
  ContactRecord moved = withCall("K1B");
  setField(moved.section, "ME");
  ASSERT_EQ(replaceContact(log, 2, moved, false).stored, 0);
  EXPECT_FALSE(logOne("K1C", "me"));
  EXPECT_TRUE(logOne("K1D", "EMA"));
  EXPECT_FALSE(logOne("K1E", "ct"));
  EXPECT_FALSE(logOne("K1F", ""));  // element 0's blank section counts as worked
  EXPECT_EQ(log.multCount, 3);
}

INSTANTIATE_TEST_SUITE_P(BothRuleSets, RandomLogs,
                         ::testing::Values(ContestRules::Original, ContestRules::Current));

// A log longer than the store: the contacts past its end are no dupes of anything, as the
// store's search cannot reach them either, and calls on both sides of the end give the
// first the store holds.
TEST(LogIndexes, ALogLongerThanTheStoreAnswersAsItsSearch) {
  std::string file;
  for (int32_t n = 1; n <= 130; ++n) {
    const std::string call = n == 50 || n == 120 ? "k1twice"
                             : n == 110          ? "K1PAST"
                                                 : "K" + std::to_string(n);
    ContactRecord r = withCall(call);
    setField(r.section, n == 125 ? "YU" : "CT");
    file.append(reinterpret_cast<const char*>(&r), sizeof r);
  }
  ASSERT_TRUE(fileReplace(kContestFile, file).ok());
  ContactLog log;
  openLog(log, kContestFile, 100, ContestRules::Original);
  ASSERT_EQ(log.qsoCount, 130);
  EXPECT_EQ(log.multCount, 1);  // YU lies past the store
  EXPECT_EQ(findDupe(log, withCall("K1")), 1);
  ASSERT_TRUE(log.calls.built);
  EXPECT_EQ(log.calls.through, 99);
  for (const char* call : {"K1TWICE", "K1PAST", "K99", "K100", "K101", "K130", "", "K1"}) {
    const ContactRecord typed = withCall(call);
    EXPECT_EQ(findDupe(log, typed), findDupeInStore(log, typed)) << call;
  }
  EXPECT_EQ(findDupe(log, withCall("K1TWICE")), 50);
  EXPECT_EQ(findDupe(log, withCall("K1PAST")), 0);
}

// The index of a long log, filled in four stretches at once, with calls repeated in every
// case across the stretches' edges: each call's dupe is its first contact, and a
// correction and a contact logged after it keep it so.
TEST(LogIndexes, TheStretchedPassGivesEachCallItsFirstContact) {
  constexpr int32_t kCount = 250000;
  std::mt19937 random(99);
  std::string file;
  std::vector<std::string> calls;
  for (int32_t n = 1; n <= kCount; ++n) {
    std::string call = "K" + std::to_string(random() % 90000);
    if (n == 62501 || n == 125001 || n == 187501) call = "w1edge";
    if (n % 7 == 0) call = mixedCase(call + "x", random);
    ContactRecord r = withCall(call);
    setField(r.section, "CT");
    calls.push_back(call);
    file.append(reinterpret_cast<const char*>(&r), sizeof r);
  }
  ASSERT_TRUE(fileReplace(kContestFile, file).ok());
  ContactLog log;
  openLog(log, kContestFile, kCount + 10, ContestRules::Current);
  ASSERT_EQ(log.qsoCount, kCount);
  const auto check = [&](const char* when) {
    std::map<std::string, int32_t> first;
    ContactRecord r = blankRecord();
    for (int32_t n = log.qsoCount; n >= 1; --n) {
      ASSERT_EQ(getContact(log, n, r), 0);
      first[folded(r.call)] = n;
    }
    for (const auto& [call, n] : first) {
      ContactRecord typed = blankRecord();
      std::memcpy(typed.call, call.data(), sizeof typed.call);
      ASSERT_EQ(findDupe(log, typed), n) << call << " " << when;
    }
  };
  EXPECT_EQ(findDupe(log, withCall("W1EDGE")), 62501);  // the first search builds it
  ASSERT_TRUE(log.calls.built);
  check("after the start");
  EXPECT_EQ(findDupe(log, withCall("W1EDGE")), findDupeInStore(log, withCall("W1EDGE")));
  ASSERT_EQ(replaceContact(log, 62501, withCall("K1NEW"), false).stored, 0);
  EXPECT_EQ(findDupe(log, withCall("W1EDGE")), 125001);
  ASSERT_EQ(addContact(log, withCall("w1Edge")).stored, 0);
  ASSERT_EQ(addContact(log, withCall("K1NEW")).stored, 0);
  check("after a correction and two contacts");
}

}  // namespace
}  // namespace sslog
