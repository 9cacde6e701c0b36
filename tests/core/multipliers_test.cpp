// Dupes, the multiplier numbers of new and of all contacts, the score, and the full save at
// the end, on a store made as at start.
#include "core/multipliers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/contest_file.h"
#include "core/message_line.h"
#include "core/store_access.h"
#include "core/store_sizing.h"
#include "logger_fixture.h"
#include "platform/files.h"
#include "section_lists.h"

namespace sslog {
namespace {

const std::string kOneMoment =
    "                         One Moment Please...                       ";
const std::string kWriting = "                        Writing Contest Data...                     ";

struct Contact {
  const char* band;
  const char* call;
  const char* section;
};

ContactRecord contactRecord(const Contact& c, int32_t n) {
  ContactRecord r = blankRecord();
  setField(r.band, c.band);
  setField(r.call, c.call);
  setField(r.section, c.section);
  setMyNumber(r, n);
  return r;
}

std::string bytesOf(const ContactRecord& r) {
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

// workedSections as it should read: these entries, then empty ones up to 77.
std::vector<std::string> workedList(std::vector<std::string> entries) {
  entries.resize(kSectionCount);
  return entries;
}

class MultipliersTest : public ::testing::Test {
 protected:
  void SetUp() override { createRecordStore(rig.lg); }

  // Contacts 1..N of the log, as the store holds them after a load.
  void storeLog(std::initializer_list<Contact> contacts) {
    int32_t n = 0;
    for (const Contact& c : contacts) {
      ++n;
      ASSERT_EQ(putRecord(rig.lg, contactRecord(c, n), n), 0);
    }
    rig.lg.contest.qsoCount = n;
  }
  // A contact logged as F1 does: put as the next record, counted, then numbered.
  void logOne(const Contact& c) {
    ContestData& data = rig.lg.contest;
    rig.lg.record = contactRecord(c, data.qsoCount + 1);
    ASSERT_EQ(putRecord(rig.lg, rig.lg.record, data.qsoCount + 1), 0);
    ++data.qsoCount;
    checkNewMultiplier(rig.lg);
  }
  ContactRecord stored(int32_t n) {
    ContactRecord r = blankRecord();
    EXPECT_EQ(getRecord(rig.lg, r, n), 0) << n;
    return r;
  }
  std::vector<std::string> numbers() {
    std::vector<std::string> out;
    for (int32_t n = 1; n <= rig.lg.contest.qsoCount; ++n)
      out.push_back(fieldText(stored(n).multNumber));
    return out;
  }
  std::string messageRow() const { return screenText(rig.m, 22, 7, 68); }

  test::LoggerRig rig;
};

TEST_F(MultipliersTest, ADupeIsTheFirstEarlierContactWithTheSameCallOnAnyBand) {
  storeLog({{"20", "W1AW", "CT"},
            {"40", "K1ABC", "EMA"},
            {"20", "", "CT"},
            {"80", "VE3XYZ/M", "ONE"},
            {"20", "K1ABC", "EMA"},  // an edit made it a second K1ABC
            {"15", "N5KO", "STX"}});
  // Past the last contact: not part of the log.
  ASSERT_EQ(putRecord(rig.lg, contactRecord({"20", "K9OUT", "IL"}, 7), 7), 0);
  struct Case {
    const char* typed;
    int32_t dupe;
  };
  const Case cases[] = {
      {"W1AW", 1},     {"w1aw", 1},  // letters without case
      {"K1ABC", 2},                  // logged on 40 and on 20, typed on 20: the first
      {"W2AW", 0},     {"W1AW/M", 0}, {"VE3XYZ", 0},  // a digit or "/" more: another station
      {"VE3XYZ/M", 4}, {"n5ko", 6},                   // the last contact is searched too
      {"", 0},                                        // contact 3 has no call either
      {"K9OUT", 0},
  };
  for (const Case& c : cases) {
    setField(rig.lg.record.band, "20");
    setField(rig.lg.record.call, c.typed);
    EXPECT_EQ(findDupe(rig.lg), c.dupe) << c.typed;
  }
}

TEST_F(MultipliersTest, ANewContactsSectionIsNumberedOnlyTheFirstTime) {
  struct Step {
    Contact contact;
    const char* number;
    int16_t multCount;
  };
  const Step steps[] = {
      {{"20", "K1A", "VT"}, " 1", 1},   {{"40", "K1B", "VT"}, "  ", 1},
      {{"20", "K1C", "vt"}, "  ", 1},   {{"20", "K1D", "EMA"}, " 2", 2},
      {{"20", "K1E", "CT"}, " 3", 3},   {{"20", "K1F", "ME"}, " 4", 4},
      {{"20", "K1G", "NH"}, " 5", 5},   {{"20", "K1H", "RI"}, " 6", 6},
      {{"20", "K1I", "WMA"}, " 7", 7},  {{"20", "K1J", "EMA"}, "  ", 7},
      {{"20", "K1K", "ENY"}, " 8", 8},  {{"20", "K1L", "NLI"}, " 9", 9},
      {{"20", "K1M", "nnj"}, "10", 10}, {{"20", "K1N", "CT"}, "  ", 10},
  };
  for (const Step& s : steps) {
    logOne(s.contact);
    const ContactRecord r = stored(rig.lg.contest.qsoCount);
    EXPECT_EQ(fieldText(r.multNumber), s.number) << s.contact.call;
    EXPECT_EQ(rig.lg.contest.multCount, s.multCount) << s.contact.call;
    // The buffer goes to ss.dat as it was: the number is in the store's copy only.
    EXPECT_EQ(fieldText(rig.lg.record.multNumber), "  ") << s.contact.call;
  }
  EXPECT_EQ(fieldText(stored(13).section), "nnj");
  EXPECT_EQ(rig.lg.contest.workedSections.items,
            workedList({"CT ", "EMA", "ENY", "ME ", "NH ", "NLI", "NNJ", "RI ", "VT ", "WMA"}));
  EXPECT_EQ(messageRow(), kOneMoment);
}

TEST_F(MultipliersTest, BlankSectionsBringNoMultiplierAndTheEmptyListIsNotSorted) {
  // Sorting entries 1..0 would fail and stop the program.
  bool returned = false;
  const ProgramExit end = rig.run([&] {
    logOne({"20", "K1A", ""});
    logOne({"20", "K1B", ""});
    returned = true;
  });
  EXPECT_TRUE(returned) << "the program stopped with " << end.code << "\n" << rig.screen();
  EXPECT_EQ(rig.b.bells, 0);
  EXPECT_EQ(rig.lg.contest.multCount, 0);
  EXPECT_EQ(numbers(), (std::vector<std::string>{"  ", "  "}));
  renumberMultipliers(rig.lg, 0);
  EXPECT_EQ(rig.lg.contest.multCount, 0);
  EXPECT_EQ(numbers(), (std::vector<std::string>{"  ", "  "}));
  EXPECT_EQ(rig.lg.contest.workedSections.items, workedList({}));
}

TEST_F(MultipliersTest, RenumberingAfterTheOnlyContactOfASectionChangedDropsThatSection) {
  storeLog({{"20", "K1A", "VT"},
            {"20", "K1B", "EMA"},
            {"20", "K1C", "vt"},
            {"20", "K1D", "ME"},
            {"20", "K1E", "CT"},
            {"20", "K1F", "EMA"},
            {"20", "K1G", "NH"}});
  ContactRecord stale = stored(3);
  setField(stale.multNumber, " 7");  // an old number, as a crash leaves the file
  ASSERT_EQ(putRecord(rig.lg, stale, 3), 0);
  clearMessageLine(rig.lg);
  const std::string quiet = messageRow();
  renumberMultipliers(rig.lg, 0);
  EXPECT_EQ(messageRow(), quiet);
  EXPECT_EQ(numbers(), (std::vector<std::string>{" 1", " 2", "  ", " 3", " 4", "  ", " 5"}));
  EXPECT_EQ(rig.lg.contest.multCount, 5);
  // Record order, not sorted: whoever shows the list sorts it.
  EXPECT_EQ(rig.lg.contest.workedSections.items, workedList({"VT ", "EMA", "ME ", "CT ", "NH "}));

  ContactRecord changed = stored(4);
  setField(changed.section, "VT");
  ASSERT_EQ(putRecord(rig.lg, changed, 4), 0);
  renumberMultipliers(rig.lg, 1);
  EXPECT_EQ(messageRow(), kOneMoment);
  EXPECT_EQ(numbers(), (std::vector<std::string>{" 1", " 2", "  ", "  ", " 3", "  ", " 4"}));
  EXPECT_EQ(rig.lg.contest.multCount, 4);
  EXPECT_EQ(rig.lg.contest.workedSections.items, workedList({"VT ", "EMA", "CT ", "NH "}));
}

// As workedSections holds them: three characters, blank-padded.
std::vector<std::string> padded(const std::vector<std::string>& sections) {
  std::vector<std::string> out;
  for (const std::string& s : sections) out.push_back((s + "   ").substr(0, 3));
  return out;
}

TEST_F(MultipliersTest, EveryOneOfThe77SectionsFillsItsOwnEntry) {
  const std::vector<std::string>& all = test::kSectionsAsListed;
  ASSERT_EQ(all.size(), 77u);
  // Renumbering a log that has them all, then one section again.
  int32_t n = 0;
  for (const std::string& section : all) {
    ++n;
    const std::string call = "K" + std::to_string(n);
    ASSERT_EQ(putRecord(rig.lg, contactRecord({"20", call.c_str(), section.c_str()}, n), n), 0);
  }
  ASSERT_EQ(putRecord(rig.lg, contactRecord({"20", "W1AW", "ct"}, 78), 78), 0);
  rig.lg.contest.qsoCount = 78;
  renumberMultipliers(rig.lg, 0);
  EXPECT_EQ(rig.lg.contest.multCount, 77);
  EXPECT_EQ(rig.lg.contest.workedSections.items, padded(all));  // in record order
  EXPECT_EQ(fieldText(stored(77).multNumber), "77");
  EXPECT_EQ(fieldText(stored(78).multNumber), "  ");

  // The same sections logged one by one: the 77th takes the last empty entry.
  test::LoggerRig fresh;
  createRecordStore(fresh.lg);
  ContestData& c = fresh.lg.contest;
  for (const std::string& section : all) {
    fresh.lg.record = contactRecord({"20", "K1A", section.c_str()}, c.qsoCount + 1);
    ASSERT_EQ(putRecord(fresh.lg, fresh.lg.record, c.qsoCount + 1), 0);
    ++c.qsoCount;
    checkNewMultiplier(fresh.lg);
  }
  EXPECT_EQ(c.multCount, 77);
  EXPECT_EQ(c.workedSections.items, padded(test::kSectionsSorted));
  ContactRecord last = blankRecord();
  ASSERT_EQ(getRecord(fresh.lg, last, 77), 0);
  EXPECT_EQ(fieldText(last.multNumber), "77");
}

TEST_F(MultipliersTest, AnEmptyLogHasNoDupeAndNothingToNumber) {
  // Left past the end of the log, which has no contacts.
  const ContactRecord left = contactRecord({"20", "W1AW", "CT"}, 1);
  ASSERT_EQ(putRecord(rig.lg, left, 1), 0);
  ContestData& c = rig.lg.contest;
  ASSERT_EQ(c.qsoCount, 0);
  setField(rig.lg.record.call, "W1AW");
  EXPECT_EQ(findDupe(rig.lg), 0);
  checkNewMultiplier(rig.lg);
  EXPECT_EQ(c.multCount, 0);
  EXPECT_EQ(bytesOf(stored(1)), bytesOf(left));
  EXPECT_EQ(c.workedSections.items, workedList({}));
  // Renumbering empties the list and leaves the count as it found it.
  c.multCount = 3;
  c.workedSections.items[0] = "CT ";
  renumberMultipliers(rig.lg, 0);
  EXPECT_EQ(c.multCount, 3);
  EXPECT_EQ(c.workedSections.items, workedList({}));
  EXPECT_EQ(bytesOf(stored(1)), bytesOf(left));
}

TEST_F(MultipliersTest, TheScoreIsTwiceTheContactsTimesTheMultipliers) {
  const char* sections[] = {"CT",  "EMA", "ME",  "NH",  "RI",  "VT",  "WMA", "ENY", "NLI", "NNJ",
                            "NNY", "SNJ", "WNY", "DE",  "EPA", "MDC", "WPA", "AL",  "GA",  "KY",
                            "NC",  "NFL", "SC",  "SFL", "WCF", "TN",  "VA",  "PR",  "VI",  "AR",
                            "LA",  "MS",  "NM",  "NTX", "OK",  "STX", "WTX", "EB",  "LAX", "ORG"};
  for (int32_t n = 1; n <= 120; ++n) {
    const Contact c{"20", "K1A", sections[(n - 1) % 40]};
    ASSERT_EQ(putRecord(rig.lg, contactRecord(c, n), n), 0);
  }
  rig.lg.contest.qsoCount = 120;
  renumberMultipliers(rig.lg, 0);
  EXPECT_EQ(rig.lg.contest.multCount, 40);
  EXPECT_EQ(contestScore(rig.lg.contest), 9600);
  // The largest log with every section: still inside 32 bits.
  ContestData full;
  full.qsoCount = 999998;
  full.multCount = 77;
  EXPECT_EQ(contestScore(full), 153999692);
}

// What renumbering must give, from its definition: a contact brings a multiplier when no
// element before it (element 0, the blank template, included) has its section, letters
// a..z compared without case.
struct Numbered {
  std::vector<std::string> records;  // every contact's bytes with its number
  std::vector<std::string> worked;
  int16_t multCount = 0;
};

Numbered quadraticReference(const std::vector<ContactRecord>& elements) {
  auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  auto same = [&](const ContactRecord& a, const ContactRecord& b) {
    for (size_t i = 0; i < sizeof a.section; ++i) {
      if (fold(a.section[i]) != fold(b.section[i])) return false;
    }
    return true;
  };
  Numbered out;
  for (size_t n = 1; n < elements.size(); ++n) {
    ContactRecord r = elements[n];
    bool seen = false;
    for (size_t i = 0; i < n && !seen; ++i) seen = same(elements[i], r);
    setField(r.multNumber, "");
    if (!seen) {
      ++out.multCount;
      const std::string number = std::to_string(out.multCount);
      setField(r.multNumber, std::string(2 - number.size(), ' ') + number);
      std::string upper = fieldText(r.section);
      for (char& ch : upper) ch = fold(ch);
      out.worked.push_back(upper);
    }
    out.records.push_back(bytesOf(r));
  }
  out.worked = workedList(out.worked);
  return out;
}

TEST_F(MultipliersTest, TheOnePassRenumberingEqualsTheQuadraticDefinitionOnRandomLogs) {
  // Case variants, blanks, a short name inside a longer one, and bytes that differ from a
  // letter's by the case bit without being letters ("[" and "{", 0x82 and 0xA2).
  const char* sections[] = {"CT", "ct",  "Ct",  "EMA", "ema", "LA",  "la",    "LAX",   "lax",
                            "",   "   ", " LA", "[A",  "{a",  "S F", "s f",   "\x82X", "\xA2X",
                            "1",  "ONE", "one", "NT",  "nt",  "YU",  "\x82x", "a[",    "A{"};
  const char* oldNumbers[] = {"  ", " 1", "99", "xx", " 3"};
  std::mt19937 random(20231104);
  for (int round = 0; round < 40; ++round) {
    const int32_t count = 1 + static_cast<int32_t>(random() % 300);
    std::vector<ContactRecord> elements{blankRecord()};
    for (int32_t n = 1; n <= count; ++n) {
      const Contact c{"20", "K1A", sections[random() % std::size(sections)]};
      ContactRecord r = contactRecord(c, n);
      setField(r.multNumber, oldNumbers[random() % std::size(oldNumbers)]);
      elements.push_back(r);
      ASSERT_EQ(putRecord(rig.lg, r, n), 0);
    }
    rig.lg.contest.qsoCount = count;
    renumberMultipliers(rig.lg, 0);
    const Numbered expected = quadraticReference(elements);
    ASSERT_EQ(rig.lg.contest.multCount, expected.multCount) << "round " << round;
    ASSERT_EQ(rig.lg.contest.workedSections.items, expected.worked) << "round " << round;
    for (int32_t n = 1; n <= count; ++n) {
      ASSERT_EQ(bytesOf(stored(n)), expected.records[static_cast<size_t>(n - 1)])
          << "round " << round << ", record " << n;
    }
  }
}

// A log long enough to be counted in stretches at once (250,000 contacts): the same numbers
// as the definition. Sections first met at a stretch's first and last contact, one met
// only in the last stretch, one met in every stretch, case variants, and old numbers on
// contacts that must lose them.
TEST_F(MultipliersTest, ALongLogCountedInStretchesEqualsTheDefinition) {
  constexpr int32_t kCount = 250000;
  const char* sections[] = {"CT", "ct", "EMA", "ema", "LA", "", "[A", "{a", "\x82X", "\xA2X", "NT"};
  const char* oldNumbers[] = {"  ", "  ", "  ", " 1", "99", "xx"};
  std::mt19937 random(20261221);
  std::vector<ContactRecord> elements{blankRecord()};
  for (int32_t n = 1; n <= kCount; ++n) {
    const char* section = sections[random() % std::size(sections)];
    // The stretches are a quarter each: these fall on their edges or only in the last.
    if (n == 62500 || n == 62501 || n == 125000) section = n == 62501 ? "wma" : "WMA";
    if (n == 249999) section = "YU";
    if (n % 62500 == 7) section = "pac";
    const Contact c{"20", "K1A", section};
    ContactRecord r = contactRecord(c, n);
    setField(r.multNumber, oldNumbers[random() % std::size(oldNumbers)]);
    elements.push_back(r);
    ASSERT_EQ(putRecord(rig.lg, r, n), 0);
  }
  rig.lg.contest.qsoCount = kCount;
  renumberMultipliers(rig.lg, 0);
  // The definition: a contact brings the next multiplier when no contact before it, nor
  // element 0, has its section, a..z folded.
  std::set<std::string> seen{"   "};
  std::vector<std::string> worked;
  for (int32_t n = 1; n <= kCount; ++n) {
    std::string folded = std::string(elements[n].section, 3);
    for (char& ch : folded) ch = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 32) : ch;
    ContactRecord want = elements[static_cast<size_t>(n)];
    setField(want.multNumber, "");
    if (seen.insert(folded).second) {
      worked.push_back(fieldText(want.section));
      for (char& ch : worked.back()) ch = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 32) : ch;
      const std::string number = std::to_string(worked.size());
      setField(want.multNumber, std::string(2 - number.size(), ' ') + number);
    }
    ASSERT_EQ(bytesOf(stored(n)), bytesOf(want)) << "record " << n;
  }
  EXPECT_EQ(rig.lg.contest.multCount, static_cast<int16_t>(worked.size()));
  EXPECT_EQ(rig.lg.contest.workedSections.items, workedList(worked));
}

// A log longer than the store holds, as the load leaves it: contacts 328..330 cannot be
// fetched from a store of capacity 328. The last one it holds, 327, brings multiplier 5 and
// already has its number from an earlier save, so a pass that went on with that record in
// hand after a failed get would try to put it into 328.
class UnfetchableContacts : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.b.setMemAvailable(16384);
    createRecordStore(rig.lg);
    ASSERT_EQ(rig.lg.contest.capacity, 328);
    const char* sections[] = {"CT", "EMA", "ME", "CT", "NH"};
    for (int32_t n = 1; n <= 330; ++n) {
      const std::string call = "K" + std::to_string(n);
      const Contact c{"20", call.c_str(), sections[n % 5]};
      file += bytesOf(contactRecord(c, n));
    }
    file.replace(326 * 49 + 22, 3, "NT ");
    file.replace(327 * 49 - 2, 2, " 5");
    file.replace(329 * 49 + 22, 3, "YU ");  // a section no fetchable contact has
    ASSERT_TRUE(fileReplace(rig.lg.contest.dataFile, file).ok());
    FileResult loaded;
    rig.run([&] { loaded = loadContestData(rig.lg); });
    ASSERT_TRUE(loaded.ok());
    ASSERT_EQ(rig.lg.contest.qsoCount, 330);
  }
  // The time one call takes, and the top line of the first error screen it shows.
  int64_t timed(const std::function<void()>& body, std::string& firstError) {
    rig.b.call([&](Machine& m) { firstError = screenText(m, 1, 1, 30); });
    const int64_t before = rig.b.elapsedMs();
    rig.run(body);
    return rig.b.elapsedMs() - before;
  }
  // The multiplier numbers the fetchable contacts must carry.
  static std::string numberOf(int32_t n) {
    if (n <= 4) return " " + std::to_string(n);
    return n == 327 ? " 5" : "  ";
  }
  test::LoggerRig rig;
  std::string file;
};

TEST_F(UnfetchableContacts, RenumberingShowsTheFirstFailureOnceAndNumbersTheRest) {
  std::string shown;
  const int64_t took = timed([&] { renumberMultipliers(rig.lg, 1); }, shown);
  EXPECT_EQ(shown, "Error getting record -2" + std::string(7, ' '));
  // One message of 2 seconds: no second get shown, and no put into a slot it could not read.
  EXPECT_GE(took, 2000);
  EXPECT_LT(took, 4000);
  EXPECT_EQ(rig.lg.contest.multCount, 5);  // YU is in contact 330 only
  EXPECT_EQ(rig.lg.contest.workedSections.items, workedList({"EMA", "ME ", "CT ", "NH ", "NT "}));
  ContactRecord r = blankRecord();
  for (int32_t n = 1; n <= 327; ++n) {
    ASSERT_EQ(getRecord(rig.lg, r, n), 0);
    EXPECT_EQ(fieldText(r.multNumber), numberOf(n)) << n;
  }
}

TEST_F(UnfetchableContacts, SavingKeepsTheirRecordsInTheFileAsTheyWere) {
  std::string shown;
  ContestSave saved;
  const int64_t took = timed([&] { saved = saveContest(rig.lg); }, shown);
  EXPECT_TRUE(saved.ok());
  EXPECT_EQ(shown, "Error getting record -2" + std::string(7, ' '));
  EXPECT_GE(took, 4000);  // once in the renumbering, once in the write-back
  EXPECT_LT(took, 6000);
  std::string back;
  ASSERT_TRUE(fileReadAll(rig.lg.contest.dataFile, back).ok());
  ASSERT_EQ(back.size(), file.size());
  // 1..327 with their numbers; 328..330 neither dropped nor overwritten.
  std::string expected = file;
  for (int32_t n = 1; n <= 327; ++n)
    expected.replace(static_cast<size_t>(n) * 49 - 2, 2, numberOf(n));
  EXPECT_EQ(back, expected);
}

TEST_F(MultipliersTest, SavingWritesEveryContactWithItsNumberUnderWritingContestData) {
  // The file as logging leaves it: every record without its number.
  const Contact log[] = {{"20", "W1AW", "CT"},  {"20", "K1ABC", "EMA"}, {"40", "W1AW", "CT"},
                         {"40", "K1XYZ", "ME"}, {"15", "N1X", "ema"},   {"15", "N1Y", "NH"}};
  int32_t n = 0;
  for (const Contact& c : log) {
    ++n;
    ASSERT_TRUE(writeRecord(rig.lg, contactRecord(c, n), n).ok());
  }
  ASSERT_TRUE(loadContestData(rig.lg).ok());
  ASSERT_EQ(rig.lg.contest.qsoCount, 6);
  std::string before;
  ASSERT_TRUE(fileReadAll(rig.lg.contest.dataFile, before).ok());
  EXPECT_TRUE(saveContest(rig.lg).ok());
  EXPECT_EQ(messageRow(), kWriting);
  std::string back;
  ASSERT_TRUE(fileReadAll(rig.lg.contest.dataFile, back).ok());
  ASSERT_EQ(back.size(), before.size());
  const char* numbersWritten[] = {" 1", " 2", "  ", " 3", "  ", " 4"};
  for (size_t i = 0; i < std::size(numbersWritten); ++i) {
    EXPECT_EQ(back.substr(i * 49, 47), before.substr(i * 49, 47)) << i + 1;
    EXPECT_EQ(back.substr(i * 49 + 47, 2), numbersWritten[i]) << i + 1;
  }
  EXPECT_EQ(rig.lg.contest.multCount, 4);
}

}  // namespace
}  // namespace sslog
