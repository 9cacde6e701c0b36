#pragma once
// What a contact's fields may hold under the log's rules, made once for an export: the
// sections and precedences the rules take, each with a quick test for the usual contact
// of a million-line log and an exact one for the others; the bytes of the exchange
// printable. The sponsor no longer takes five sections of the 1990 rules; a 1990 log
// keeps them, and the export counts them.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/contact_record.h"
#include "core/contest_rules.h"
#include "export/printable.h"

namespace sslog {

struct SectionTable;

struct FieldChecks {
  ContestRules rules = kDefaultRules;
  // Under 1990's rules every section the log holds is taken, as it always was: a log
  // switched from today's rules keeps theirs, which the sponsor takes.
  bool everySection = true;
  // A bit for each three bytes a section field may hold (2^24, 2 MB), in capitals or small
  // letters, blank-padded: under today's rules their sections, which the quick line may
  // take as they are; under 1990's the five the sponsor no longer takes, to be counted.
  std::vector<uint64_t> sectionBits;
  std::array<bool, 256> quickPrecedences{};  // the same for the precedence's byte
  std::vector<std::string> sections;         // the rules' own, as listed, for the exact test
};

// The checks of the log's rules, from their row of the registry: the logger's section
// table holds the same sections.
FieldChecks fieldChecks(ContestRules rules);

static_assert(std::endian::native == std::endian::little, "a section's key is its bytes as a word");

// The section's three bytes, the first lowest: read as a word with the byte after them,
// which is cut off, for one load in place of three.
inline uint32_t sectionKey(const ContactRecord& r) {
  static_assert(offsetof(ContactRecord, section) + 4 <= sizeof(ContactRecord));
  uint32_t word = 0;
  std::memcpy(&word, reinterpret_cast<const char*>(&r) + offsetof(ContactRecord, section), 4);
  return word & 0xFFFFFFu;
}

inline bool sectionBit(const std::vector<uint64_t>& bits, const ContactRecord& r) {
  const uint32_t key = sectionKey(r);
  return (bits[key >> 6] >> (key & 63)) & 1;
}

// One look-up a contact whichever the rules: the branch on them goes the same way for
// the whole log.
inline bool takesSectionQuickly(const FieldChecks& c, const ContactRecord& r) {
  return c.everySection || sectionBit(c.sectionBits, r);
}

// Whether the section, as its field holds it, is one the sponsor no longer takes: a
// 1990 log's contacts are counted at the cost of a bit each, the quick way too.
inline int32_t noLongerTakenQuickly(const FieldChecks& c, const ContactRecord& r) {
  return c.everySection && sectionBit(c.sectionBits, r) ? 1 : 0;
}

inline bool takesPrecedenceQuickly(const FieldChecks& c, char prec) {
  return c.quickPrecedences[static_cast<uint8_t>(prec)];
}

// The call, his number, the precedence, the check and the section lie one after the
// other: their bytes all printable, tested a word at a time.
constexpr size_t kExchangeAt = offsetof(ContactRecord, call);
constexpr size_t kExchangeEnd = offsetof(ContactRecord, section) + sizeof(ContactRecord::section);
static_assert(offsetof(ContactRecord, hisNumber) == kExchangeAt + sizeof(ContactRecord::call) &&
                  offsetof(ContactRecord, prec) == offsetof(ContactRecord, hisNumber) + 5 &&
                  offsetof(ContactRecord, check) == offsetof(ContactRecord, prec) + 1 &&
                  offsetof(ContactRecord, section) == offsetof(ContactRecord, check) + 2,
              "the exchange's fields lie together");

inline bool isPrintableExchange(const ContactRecord& r) {
  return isPrintableBytes<kExchangeEnd - kExchangeAt>(reinterpret_cast<const char*>(&r) +
                                                      kExchangeAt);
}

// The exchange's texts as the quick line takes them, with no branch: the call, his
// number and the section start with no blank, the precedence and section are ones the
// quick tables take, and every byte is printable.
inline bool takesExchangeQuickly(const FieldChecks& c, const ContactRecord& r) {
  const bool notBlank = (r.call[0] != ' ') & (r.hisNumber[0] != ' ') & (r.section[0] != ' ');
  return notBlank & takesPrecedenceQuickly(c, r.prec[0]) & takesSectionQuickly(c, r) &
         isPrintableExchange(r);
}

enum class SectionVerdict {
  Taken,
  NoLongerTaken,  // 1990's, which the sponsor no longer takes: written, and counted
  Unknown,        // not the rules': the contact is refused
};

// The exact test of a section, without blanks around it, in either case.
SectionVerdict sectionVerdict(const FieldChecks& c, std::string_view section);

// Whether the rules take the precedence, without blanks around it: today's one of theirs
// in either case, 1990's any.
bool takesPrecedence(const FieldChecks& c, std::string_view prec);

// The five sections of 1990 the sponsor no longer takes, as a message lists them.
constexpr char kNoLongerTakenList[] = "DC, MAR, ON, PQ and YU";

}  // namespace sslog
