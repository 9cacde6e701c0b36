#include "core/multipliers.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "airtime/air_time.h"
#include "core/contact_walk.h"
#include "core/contest_file.h"
#include "core/message_line.h"
#include "core/plain_screen.h"
#include "core/section_table.h"
#include "core/store_access.h"
#include "toolkit/number_form.h"
#include "toolkit/record_store.h"

namespace sslog {
namespace {

// Where the searched fields lie, as findRecord counts: 1-based byte positions.
constexpr int16_t kCallPosition = offsetof(ContactRecord, call) + 1;
constexpr int16_t kCallWidth = sizeof(ContactRecord::call);
constexpr int16_t kSectionPosition = offsetof(ContactRecord, section) + 1;
constexpr int16_t kSectionWidth = sizeof(ContactRecord::section);
constexpr int16_t kTextComparison = 2;

// The first element of first..last whose field matches the key's, letters without case;
// negative when none does. The caller's parameter block is left as it was: the entry form
// and the list keep their own settings in it.
int32_t searchStore(Logger& lg, const ContactRecord& key, int32_t first, int32_t last,
                    int16_t position, int16_t width) {
  ToolkitParams p = lg.params;
  p.ArrayHandle = lg.contest.storeHandle;
  p.ListSignature = first;
  p.LastElement = last;
  p.Param2 = position;
  p.Length = width;
  p.Param3 = kTextComparison;
  p.CaseSensitive = 0;
  return findRecord(*lg.tk, &key, p);
}

// Only a..z are folded, as the store's search folds them.
char upperLetter(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string upperSection(const ContactRecord& r) {
  std::string s = fieldText(r.section);
  for (char& c : s) c = upperLetter(c);
  return s;
}

// Multiplier k as the record keeps it: the last two characters of two blanks and the
// number with its leading blank (" 7", "42").
void setMultNumber(char (&field)[2], int32_t k) {
  const std::string text = "  " + signedDecimal(k, true);
  std::memcpy(field, text.data() + text.size() - 2, sizeof field);
}

std::string& workedEntry(ContestData& c, int i) {
  return c.workedSections.items[static_cast<size_t>(i - c.workedSections.lowerBound)];
}

// One entry for each section of the table.
int workedEntries(const ContestData& c) { return static_cast<int>(c.workedSections.items.size()); }

// 1..77 (85 under today's rules), or one more when every entry is taken (all sections are
// worked then).
int firstEmptyWorkedEntry(ContestData& c) {
  int i = 1;
  while (i <= workedEntries(c) && !workedEntry(c, i).empty()) ++i;
  return i;
}

// The sections met so far in a pass, by their three bytes with a..z folded: one bit for
// each of the 2^24 keys (2 MB), so that a whole log is numbered in one pass.
class SectionsSeen {
 public:
  SectionsSeen() : bits_(size_t{1} << 18) {}
  // True when the section had not been met before.
  bool add(const ContactRecord& r) {
    uint32_t key = 0;
    for (char c : r.section) key = key << 8 | static_cast<uint8_t>(upperLetter(c));
    uint64_t& word = bits_[key >> 6];
    const uint64_t bit = uint64_t{1} << (key & 63);
    const bool fresh = (word & bit) == 0;
    word |= bit;
    return fresh;
  }

 private:
  std::vector<uint64_t> bits_;
};

// Numbers every contact the store gives, in record order; returns the multipliers found.
// A contact it cannot give keeps its slot as it is, and the pass goes on.
int32_t numberAll(Logger& lg) {
  ContestData& c = lg.contest;
  SectionsSeen seen;
  // Element 0 is never a contact, but the first contact's search takes it in: its section,
  // blank, counts as worked, so a blank section never brings a multiplier.
  ContactRecord work = blankRecord();
  if (StoreGet(*lg.tk, c.storeHandle, 0, &work) == 0) seen.add(work);
  int32_t count = 0;
  changeContacts(lg, 1, c.qsoCount, true, [&](int32_t, ContactRecord& record) {
    char number[2] = {' ', ' '};
    if (seen.add(record)) {
      setMultNumber(number, ++count);
      if (count <= workedEntries(c)) workedEntry(c, static_cast<int>(count)) = upperSection(record);
    }
    // A number that did not change is not written: a log numbered right stays untouched.
    if (std::memcmp(number, record.multNumber, sizeof number) == 0) return false;
    std::memcpy(record.multNumber, number, sizeof number);
    return true;
  });
  return count;
}

}  // namespace

int32_t findDupe(Logger& lg) {
  const int32_t qsoCount = lg.contest.qsoCount;
  if (qsoCount == 0) return 0;
  const int32_t found = searchStore(lg, lg.record, 0, qsoCount, kCallPosition, kCallWidth);
  // Element 0, the blank template, only ever matches a blank call: that is no dupe.
  return found > 0 ? found : 0;
}

void checkNewMultiplier(Logger& lg) {
  showMessage(lg, kMsgOneMoment);
  ContestData& c = lg.contest;
  if (c.qsoCount == 0) return;
  const int empty = firstEmptyWorkedEntry(c);
  ContactRecord work = blankRecord();
  // A contact the store cannot give has nothing to number, and its slot is left alone.
  if (getRecord(lg, work, c.qsoCount) != 0) return;
  if (searchStore(lg, work, 0, c.qsoCount - 1, kSectionPosition, kSectionWidth) < 0) {
    ++c.multCount;
    setMultNumber(work.multNumber, c.multCount);
    if (empty <= workedEntries(c)) workedEntry(c, empty) = upperSection(work);
  }
  putRecord(lg, work, c.qsoCount);
  sortWorkedSections(lg);
}

void renumberMultipliers(Logger& lg, int messageFlag) {
  if (messageFlag != 0) showMessage(lg, kMsgOneMoment);
  ContestData& c = lg.contest;
  for (std::string& entry : c.workedSections.items) entry.clear();
  if (c.qsoCount == 0) return;
  c.multCount = static_cast<int16_t>(numberAll(lg));
}

ContestSave saveContest(Logger& lg) {
  renumberMultipliers(lg, 1);
  showMessage(lg, kMsgWritingData);
  ContestSave saved;
  saved.log = writeAllRecords(lg, true);
  // A log that could not be written keeps the program going, and the end is asked for
  // again later; the run's air time must be counted only once, by the end that succeeds.
  if (!saved.log.ok()) return saved;
  saved.airTime = saveAirTime(lg.contest.airTime, *lg.tk->machine);
  if (!saved.airTime.ok()) {
    showErrorScreen(lg, "Error writing " + lg.contest.airTime.file + ": " + saved.airTime.message);
  }
  return saved;
}

void sortWorkedSections(Logger& lg) {
  // With none worked the range 1..0 is empty, which the sort refuses as an error; one
  // entry has nothing to order.
  // A log kept under both rule sets in turn may hold more sections than the table has
  // entries for; only the entries there are sorted.
  const int last = std::min<int>(lg.contest.multCount, workedEntries(lg.contest));
  if (last < 2) return;
  sortSectionList(lg, lg.contest.workedSections, 1, static_cast<int16_t>(last));
}

int32_t contestScore(const ContestData& c) {
  // In 32 bits as it is shown; a real log stays far below the limit.
  return static_cast<int32_t>(int64_t{2} * c.qsoCount * c.multCount);
}

}  // namespace sslog
