#include "export/field_checks.h"

#include <algorithm>
#include <cctype>

#include "core/section_table.h"

namespace sslog {
namespace {

// Gone from the sections since 1990: Maryland-DC took in DC, the Maritimes became NB, NL,
// NS and PE, Ontario four sections, Quebec QC, the Yukon the northern territories.
constexpr std::array<std::string_view, 5> kNoLongerTaken = {"DC", "MAR", "ON", "PQ", "YU"};

std::string upper(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Sets the bit of each way the section's field may hold it: blank-padded to three, each
// letter a capital or a small one.
void markSection(std::vector<uint64_t>& bits, std::string_view name) {
  char field[3] = {' ', ' ', ' '};
  const size_t letters = std::min(name.size(), sizeof field);
  for (uint32_t cases = 0; cases < (1u << letters); ++cases) {
    uint32_t key = 0;
    for (size_t i = 0; i < sizeof field; ++i) {
      field[i] = i < letters ? name[i] : ' ';
      if ((cases >> i) & 1) field[i] = static_cast<char>(std::tolower(field[i]));
      key |= uint32_t{static_cast<uint8_t>(field[i])} << (8 * i);
    }
    bits[key >> 6] |= uint64_t{1} << (key & 63);
  }
}

bool isNoLongerTaken(const std::string& section) {
  for (const std::string_view gone : kNoLongerTaken) {
    if (section == gone) return true;
  }
  return false;
}

}  // namespace

FieldChecks fieldChecks(ContestRules rules, const SectionTable& table) {
  FieldChecks c;
  c.rules = rules;
  const bool current = rules == ContestRules::Current;
  for (int i = 1; i <= table.count; ++i) {
    c.sections.push_back(table.names.items[static_cast<size_t>(i - table.names.lowerBound)]);
  }
  c.everySection = !current;
  c.sectionBits.assign(size_t{1} << 18, 0);
  if (current) {
    for (const std::string& name : c.sections) markSection(c.sectionBits, name);
  } else {
    for (const std::string_view gone : kNoLongerTaken) markSection(c.sectionBits, gone);
  }
  for (int b = '!'; b <= '~'; ++b) {
    const std::string prec(1, static_cast<char>(b));
    c.quickPrecedences[static_cast<size_t>(b)] = takesPrecedence(c, prec);
  }
  return c;
}

SectionVerdict sectionVerdict(const FieldChecks& c, std::string_view section) {
  const std::string s = upper(section);
  if (c.rules == ContestRules::Original) {
    return isNoLongerTaken(s) ? SectionVerdict::NoLongerTaken : SectionVerdict::Taken;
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
