#pragma once
// What a contact's fields may hold under the log's rules, made once for an export: the
// sections and precedences the rules take, each with a quick test for the usual contact
// of a million-line log and an exact one for the others; the bytes of the exchange
// printable. The sponsor no longer takes five sections of the 1990 rules; a 1990 log
// keeps them, and the export counts them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/contact_record.h"
#include "core/contest_rules.h"
#include "export/printable.h"

namespace sslog {

struct Logger;

struct FieldChecks {
  ContestRules rules = ContestRules::Original;
  // A bit for each three bytes a section field may hold (2^24, 2 MB): set where the quick
  // line may take it as it is. Under today's rules their sections, under 1990's all but
  // the five the sponsor no longer takes, in capitals or small letters, blank-padded.
  std::vector<uint64_t> quickSections;
  std::array<bool, 256> quickPrecedences{};  // the same for the precedence's byte
  std::vector<std::string> sections;         // the rules' own, for the exact test
};

// The checks of the log's rules, from its section table.
FieldChecks fieldChecks(const Logger& lg);

inline bool takesSectionQuickly(const FieldChecks& c, const char (&section)[3]) {
  const uint32_t key = uint32_t{static_cast<uint8_t>(section[0])} |
                       uint32_t{static_cast<uint8_t>(section[1])} << 8 |
                       uint32_t{static_cast<uint8_t>(section[2])} << 16;
  return (c.quickSections[key >> 6] >> (key & 63)) & 1;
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
