/*
 * Builds the tables behind the header's quick tests and gives the exact answers for fields those
 * tests do not accept. fieldChecks runs first; the verdicts then only read the FieldChecks it
 * returns, and what a set section bit means depends on everySection.
 */
#include "export/field_checks.h"

#include <algorithm>
#include <cctype>

#include "core/section_table.h"

namespace sslog {
namespace {

std::string upper(std::string_view text) {
  std::string s(text);
  // toupper is undefined for a negative char, hence the unsigned step.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Sets the bit of each way the section's field may hold it: blank-padded to three, each
// letter a capital or a small one.
void markSection(std::vector<uint64_t>& bits, std::string_view name) {
  char field[3] = {' ', ' ', ' '};
  const size_t letters = std::min(name.size(), sizeof field);
  // Each bit of cases lowers one letter: two letters give four spellings. Names must come in
  // capitals, as nothing here raises them.
  for (uint32_t cases = 0; cases < (1u << letters); ++cases) {
    uint32_t key = 0;
    for (size_t i = 0; i < sizeof field; ++i) {
      field[i] = i < letters ? name[i] : ' ';
      if ((cases >> i) & 1) field[i] = static_cast<char>(std::tolower(field[i]));
      key |= uint32_t{static_cast<uint8_t>(field[i])} << (8 * i);
    }
    // "DC " makes key 0x204344: word 33037, bit 4.
    bits[key >> 6] |= uint64_t{1} << (key & 63);
  }
}

bool isNoLongerTaken(const RuleSet& rules, const std::string& section) {
  for (const std::string_view gone : rules.noLongerTaken) {
    if (section == gone) return true;
  }
  return false;
}

}  // namespace

FieldChecks fieldChecks(ContestRules rules) {
  const RuleSet& set = ruleSet(rules);
  FieldChecks c;
  c.rules = rules;
  c.sections = sectionsOf(set);
  c.everySection = set.exportsEverySection;
  // 2^18 words of 64 bits cover each 24-bit key, so sectionBit needs no bounds check.
  c.sectionBits.assign(size_t{1} << 18, 0);
  if (c.everySection) {
    for (const std::string_view gone : set.noLongerTaken) markSection(c.sectionBits, gone);
  } else {
    for (const std::string& name : c.sections) markSection(c.sectionBits, name);
  }
  // Blank and bytes outside this range stay false. takesPrecedence reads c.rules, so that is set
  // before.
  for (int b = '!'; b <= '~'; ++b) {
    const std::string prec(1, static_cast<char>(b));
    c.quickPrecedences[static_cast<size_t>(b)] = takesPrecedence(c, prec);
  }
  return c;
}

SectionVerdict sectionVerdict(const FieldChecks& c, std::string_view section) {
  const std::string s = upper(section);
  // Here a section missing from the rules' list is still Taken, never Unknown.
  if (c.everySection) {
    return isNoLongerTaken(ruleSet(c.rules), s) ? SectionVerdict::NoLongerTaken
                                                : SectionVerdict::Taken;
  }
  for (const std::string& name : c.sections) {
    if (name == s) return SectionVerdict::Taken;
  }
  return SectionVerdict::Unknown;
}

bool takesPrecedence(const FieldChecks& c, std::string_view prec) {
  return isValidPrecedence(c.rules, std::string(prec));
}

}  // namespace sslog
