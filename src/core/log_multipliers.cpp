// Dupes and multipliers over the contact log's store, with nothing on any screen.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/contact_log.h"
#include "core/log_walk.h"
#include "platform/parallel.h"
#include "toolkit/number_form.h"

namespace sslog {
namespace {

// Where the searched fields lie, as findRecord counts: 1-based byte positions.
constexpr int16_t kCallPosition = offsetof(ContactRecord, call) + 1;
constexpr int16_t kCallWidth = sizeof(ContactRecord::call);
constexpr int16_t kSectionPosition = offsetof(ContactRecord, section) + 1;
constexpr int16_t kSectionWidth = sizeof(ContactRecord::section);

// The first element of first..last whose field matches the key's, letters without case;
// negative when none does.
int32_t searchStore(const ContactLog& log, const ContactRecord& key, int32_t first, int32_t last,
                    int16_t position, int16_t width) {
  StoreSearch s;
  s.first = first;
  s.last = last;
  s.position = position;
  s.length = width;
  s.caseSensitive = false;
  return storeFind(log.stores, log.storeHandle, &key, s);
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

std::string& workedEntry(ContactLog& c, int i) {
  return c.workedSections.items[static_cast<size_t>(i - c.workedSections.lowerBound)];
}

// One entry for each section of the table.
int workedEntries(const ContactLog& c) { return static_cast<int>(c.workedSections.items.size()); }

// 1..77 (85 under today's rules), or one more when every entry is taken (all sections are
// worked then).
int firstEmptyWorkedEntry(ContactLog& c) {
  int i = 1;
  while (i <= workedEntries(c) && !workedEntry(c, i).empty()) ++i;
  return i;
}

// Multiplier k's two characters for the record, or two blanks for none (k = 0).
void setMultNumberOrNone(char (&field)[2], int32_t k) {
  if (k == 0) {
    std::memcpy(field, "  ", sizeof field);
  } else {
    setMultNumber(field, k);
  }
}

// Writes k into contact n's multiplier number where it differs: a log numbered right
// stays untouched, and a contact changed is noted for the file. True when it wrote.
bool renumbered(ContactLog& c, int32_t n, ContactRecord& record, int32_t k) {
  char number[2];
  setMultNumberOrNone(number, k);
  if (std::memcmp(number, record.multNumber, sizeof number) == 0) return false;
  std::memcpy(record.multNumber, number, sizeof number);
  noteChanged(c, n);
  return true;
}

// One stretch of a long log, scanned on a thread of its own: the sections met for the
// first time in it, in record order, and the contacts in it that carry a multiplier number.
struct StretchScan {
  int32_t first = 0;
  int32_t last = 0;
  std::vector<std::pair<uint32_t, int32_t>> firsts;  // section key, contact
  std::vector<int32_t> numbered;
};

void scanStretch(const ContactRecord* records, int32_t from, StretchScan& scan) {
  SectionsSeen seen;
  for (int32_t n = scan.first; n <= scan.last; ++n) {
    const ContactRecord& r = records[n - from];
    const uint32_t key = SectionsSeen::keyOf(r);
    if (seen.add(key)) scan.firsts.emplace_back(key, n);
    if (r.multNumber[0] != ' ' || r.multNumber[1] != ' ') scan.numbered.push_back(n);
  }
}

// A log this long is counted in stretches at once (numberInStretches); a shorter one in
// one pass is as quick.
constexpr int32_t kStretchedFrom = 200000;

// numberAll for a long log the store holds in place, records 1..last from `records`: the
// stretches are scanned at once; then, in record order, a section first met in a stretch
// and in none before brings the next multiplier. Only the contacts whose number is wrong
// are written: the multipliers, and those that carry a number they should not.
int32_t numberInStretches(ContactLog& c, SectionsSeen& seen, ContactRecord* records, int32_t last) {
  std::vector<StretchScan> scans(kMaxParallelParts);
  const int32_t each =
      (last + static_cast<int32_t>(scans.size()) - 1) / static_cast<int32_t>(scans.size());
  for (size_t i = 0; i < scans.size(); ++i) {
    scans[i].first = 1 + static_cast<int32_t>(i) * each;
    scans[i].last = std::min(last, scans[i].first + each - 1);
  }
  runInParts(scans.size(), [&](size_t i) { scanStretch(records, 1, scans[i]); });
  std::vector<int32_t> multipliers;  // contact numbers, in order
  for (const StretchScan& scan : scans) {
    for (const auto& [key, n] : scan.firsts) {
      if (!seen.add(key)) continue;
      multipliers.push_back(n);
      const auto k = static_cast<int32_t>(multipliers.size());
      if (k <= workedEntries(c)) workedEntry(c, k) = upperSection(records[n - 1]);
      renumbered(c, n, records[n - 1], k);
    }
  }
  for (const StretchScan& scan : scans) {
    for (int32_t n : scan.numbered) {
      if (!std::binary_search(multipliers.begin(), multipliers.end(), n))
        renumbered(c, n, records[n - 1], 0);
    }
  }
  return static_cast<int32_t>(multipliers.size());
}

// Numbers every contact the store gives, in record order; returns the multipliers found.
// A contact it cannot give keeps its slot as it is, and the pass goes on. The sections it
// meets are kept, for the store as it leaves it: the contacts it holds, 1..qsoCount or up
// to its last element.
int32_t numberAll(ContactLog& c, StoreMiss& missing) {
  SectionsSeen seen;
  // Element 0 is never a contact, but the first contact's search takes it in: its section,
  // blank, counts as worked, so a blank section never brings a multiplier.
  ContactRecord work = blankRecord();
  const bool stored = getContact(c, 0, work) == 0;
  if (stored) seen.add(work);
  int32_t count = 0;
  uint8_t* elements = nullptr;
  if (c.qsoCount >= kStretchedFrom && c.qsoCount < c.capacity &&
      storeElements(c.stores, c.storeHandle, 1, c.qsoCount, elements) == 0) {
    count = numberInStretches(c, seen, reinterpret_cast<ContactRecord*>(elements), c.qsoCount);
  } else {
    missing = changeContacts(c, 1, c.qsoCount, [&](int32_t n, ContactRecord& record) {
      const bool fresh = seen.add(record);
      if (fresh) {
        ++count;
        if (count <= workedEntries(c))
          workedEntry(c, static_cast<int>(count)) = upperSection(record);
      }
      return renumbered(c, n, record, fresh ? count : 0);
    });
  }
  if (!stored) return count;  // no store: nothing to know of it
  c.sections = std::move(seen);
  c.sectionsThrough = std::min(c.qsoCount, c.capacity - 1);
  return count;
}

// Whether contact qsoCount's section is in no element before it (element 0's blank one
// counts): from the sections seen where they reach up to it, taking it in, or else from a
// search of the store.
bool isNewSection(ContactLog& c, const ContactRecord& newest) {
  if (c.sectionsThrough == c.qsoCount - 1) {
    c.sectionsThrough = c.qsoCount;
    return c.sections.add(newest);
  }
  return searchStore(c, newest, 0, c.qsoCount - 1, kSectionPosition, kSectionWidth) < 0;
}

}  // namespace

int32_t findDupeInStore(const ContactLog& log, const ContactRecord& typed) {
  if (log.qsoCount == 0) return 0;
  const int32_t found = searchStore(log, typed, 0, log.qsoCount, kCallPosition, kCallWidth);
  // Element 0, the blank template, only ever matches a blank call: that is no dupe.
  return found > 0 ? found : 0;
}

int32_t findDupe(ContactLog& log, const ContactRecord& typed) {
  if (log.qsoCount == 0) return 0;
  const CallIndex& index = log.calls;
  if (!index.built && !log.callsInSlices) buildCallIndex(log);
  if (!index.built || index.through < std::min(log.qsoCount, log.capacity - 1)) {
    return findDupeInStore(log, typed);
  }
  // The search of the store starts at element 0: a call it matches is no dupe.
  ContactRecord zero = blankRecord();
  if (getContact(log, 0, zero) != 0 || sameCall(zero.call, typed.call)) return 0;
  // The index's first may lie past the log (an element put but not counted): then no
  // contact of the log has the call.
  const int32_t first = indexedCall(index, typed.call, storeCalls(log));
  return first <= log.qsoCount ? first : 0;
}

NewMultiplier numberNewContact(ContactLog& c) {
  NewMultiplier result;
  if (c.qsoCount == 0) return result;
  const int empty = firstEmptyWorkedEntry(c);
  ContactRecord work = blankRecord();
  // A contact the store cannot give has nothing to number, and its slot is left alone.
  result.got = getContact(c, c.qsoCount, work);
  if (result.got != 0) return result;
  if (isNewSection(c, work)) {
    result.fresh = true;
    ++c.multCount;
    setMultNumber(work.multNumber, c.multCount);
    if (empty <= workedEntries(c)) workedEntry(c, empty) = upperSection(work);
  }
  result.put = putContact(c, c.qsoCount, work);
  sortWorkedSections(c);
  return result;
}

StoreMiss renumberContacts(ContactLog& c) {
  StoreMiss missing;
  for (std::string& entry : c.workedSections.items) entry.clear();
  // The pass changes only the numbers: the call index stays as it is; the sections seen
  // are the pass's to fill.
  c.sections = SectionsSeen{};
  c.sectionsThrough = -1;
  c.numberingDue = false;
  const int32_t found = numberAll(c, missing);
  // An empty log keeps its count as it was; it has nothing to number.
  if (c.qsoCount > 0) {
    c.multCount = static_cast<int16_t>(found);
    c.numberingDue = missing.count != 0;
  }
  return missing;
}

void sortWorkedSections(ContactLog& c) {
  // With none worked the range 1..0 is empty, which the sort refuses as an error; one
  // entry has nothing to order.
  // A log kept under both rule sets in turn may hold more sections than the table has
  // entries for; only the entries there are sorted.
  const int last = std::min<int>(c.multCount, workedEntries(c));
  if (last < 2) return;
  // A one-dimensional list and a range that holds entries: the sort cannot fail.
  sortStrings(c.workedSections, 1, last);
}

int32_t contestScore(const ContactLog& c) {
  // In 32 bits as it is shown; a real log stays far below the limit.
  return static_cast<int32_t>(int64_t{2} * c.qsoCount * c.multCount);
}

}  // namespace sslog
