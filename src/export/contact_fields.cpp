#include "export/contact_fields.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

#include "airtime/utc_entry.h"
#include "core/contact_record.h"
#include "export/printable.h"
#include "platform/clock.h"

namespace sslog {
namespace {

// clang-format off
constexpr BandRow kCwBands[] = {
    {"160", " 1800", "160M", "1.800"},
    {"80",  " 3500", "80M",  "3.500"},
    {"40",  " 7000", "40M",  "7.000"},
    {"20",  "14000", "20M",  "14.000"},
    {"15",  "21000", "15M",  "21.000"},
    {"10",  "28000", "10M",  "28.000"},
};
// Phone is allowed only above the CW end of each band but 160: a phone contact stands at
// the lower edge of its band's phone sub-band.
constexpr BandRow kPhoneBands[] = {
    {"160", " 1800", "160M", "1.800"},
    {"80",  " 3600", "80M",  "3.600"},
    {"40",  " 7125", "40M",  "7.125"},
    {"20",  "14150", "20M",  "14.150"},
    {"15",  "21200", "15M",  "21.200"},
    {"10",  "28300", "10M",  "28.300"},
};
// clang-format on
static_assert(std::string_view(" 1800").size() == 5, "Cabrillo's freq is five wide");
static_assert(std::size(kCwBands) == std::size(kPhoneBands));

constexpr char kBandNames[] = "one of 160, 80, 40, 20, 15, 10";

// A bit for each of the bytes I... of a field that is not a blank, a compare a byte with
// no loop.
template <size_t... I>
uint32_t notBlankBits(const char* field, std::index_sequence<I...>) {
  return ((uint32_t{field[I] != ' '} << I) | ...);
}

// The field without blanks at either end. Each byte that is not a blank sets a bit, and
// the lowest and highest bits are the text's ends: a loop that stopped at the first
// non-blank would stop at a different place for nearly every call, which the processor
// cannot foresee, and a full log has a million of them.
template <size_t N>
std::string_view trimmed(const char (&field)[N]) {
  static_assert(N <= 32, "a bit a byte in 32 bits");
  const uint32_t text = notBlankBits(field, std::make_index_sequence<N>{});
  if (text == 0) return {field + N, 0};
  const auto first = static_cast<size_t>(std::countr_zero(text));
  const auto end = static_cast<size_t>(std::bit_width(text));
  return {field + first, end - first};
}

// "20", "20m" and "20M" are the same band: an operator may type the metres' sign.
const BandRow* findBand(std::string_view typed, bool phone) {
  if (!typed.empty() && (typed.back() == 'M' || typed.back() == 'm')) typed.remove_suffix(1);
  for (const BandRow& b : phone ? kPhoneBands : kCwBands) {
    if (b.name == typed) return &b;
  }
  return nullptr;
}

void putDigits(char* out, int value, int digits) {
  for (int i = digits - 1; i >= 0; --i, value /= 10) out[i] = static_cast<char>('0' + value % 10);
}

// "the check 'X1' is not 1..99": a field's text shown as the file holds it.
std::string isNot(std::string_view what, std::string_view field, std::string_view expected) {
  return "the " + std::string(what) + " '" + shownText(field) + "' is not " + std::string(expected);
}

void add(std::string& problems, const std::string& problem) {
  problems += (problems.empty() ? "" : "; ") + problem;
}

// A text the exports write as it is: neither blank nor with a byte that is not printable.
// Whether it is one; `name` says which ("the call", "his number").
bool checkText(std::string& problems, std::string_view name, std::string_view text,
               bool printable) {
  if (text.empty()) {
    add(problems, std::string(name) + " is blank");
    return false;
  }
  if (!printable && !isPrintableText(text)) {
    add(problems, std::string(name) + " '" + shownText(text) + "' is not printable ASCII");
    return false;
  }
  return true;
}

bool readDate(const ContactRecord& r, FieldCache& cache) {
  if (cache.dateKnown && std::memcmp(cache.dateField, r.date, sizeof r.date) == 0) return true;
  const UtcDate d = readUtcDate(fieldText(r.date));
  if (!d.valid) return false;
  const int year = expandYear(d.year);
  putDigits(cache.date, year, 4);
  cache.date[4] = '-';
  putDigits(cache.date + 5, d.month, 2);
  cache.date[7] = '-';
  putDigits(cache.date + 8, d.day, 2);
  std::memcpy(cache.dateField, r.date, sizeof r.date);
  cache.dateKnown = true;
  return true;
}

// Whether the check is one the contest's rules take, and its number, counted as the entry
// form counts it; two digits, as nearly every check is, are read at once.
bool readCheck(const ContactRecord& r, ContestRules rules, int& check) {
  if (isDigit(r.check[0]) && isDigit(r.check[1])) {
    check = (r.check[0] - '0') * 10 + r.check[1] - '0';
    const RuleSet& set = ruleSet(rules);
    return check >= set.lowestCheck && check <= set.highestCheck;
  }
  check = checkValue(fieldText(r.check));
  return isValidCheck(rules, fieldText(r.check));
}

}  // namespace

bool readContactFields(int32_t n, const ContactRecord& r, FieldCache& cache, ContactFields& f,
                       std::string& errors) {
  f.number = n;
  std::string problems;
  if (cache.band == nullptr || std::memcmp(cache.bandField, r.band, sizeof r.band) != 0) {
    cache.band = findBand(trimmed(r.band), cache.phone);
    if (cache.band == nullptr) add(problems, isNot("band", trimmed(r.band), kBandNames));
    std::memcpy(cache.bandField, r.band, sizeof r.band);
  }
  f.band = cache.band;
  if (!readDate(r, cache)) add(problems, isNot("date", fieldText(r.date), "a date mm-dd-yy"));
  std::memcpy(f.date, cache.date, sizeof f.date);
  if (!isTime(r.onTime)) add(problems, isNot("time", fieldText(r.onTime), "a time hhmm"));
  std::memcpy(f.time, r.onTime, sizeof f.time);
  f.call = trimmed(r.call);
  f.hisNumber = trimmed(r.hisNumber);
  f.precedence = trimmed(r.prec);
  f.section = trimmed(r.section);
  const bool printable = isPrintableExchange(r);
  checkText(problems, "the call", f.call, printable);
  checkText(problems, "his number", f.hisNumber, printable);
  if (checkText(problems, "the precedence", f.precedence, printable) &&
      !takesPrecedenceQuickly(cache.checks, r.prec[0])) {
    const RuleSet& set = ruleSet(cache.checks.rules);
    add(problems, isNot("precedence", f.precedence, "one of " + precedencesListed(set)));
  }
  int check = 0;
  // A check is counted by its leading number ("5A" is 5), but a byte after it that is
  // not printable is refused as in any other field of the exchange.
  if (!printable && !isPrintableText(fieldText(r.check))) {
    add(problems, "the check '" + shownText(fieldText(r.check)) + "' is not printable ASCII");
  } else if (!readCheck(r, cache.checks.rules, check)) {
    add(problems, isNot("check", fieldText(r.check), ruleSet(cache.checks.rules).checkRange));
  }
  putDigits(f.check, check, 2);
  SectionVerdict section = SectionVerdict::Taken;
  if (checkText(problems, "the section", f.section, printable)) {
    // The quick look-up knows a section only where its field starts at the first byte.
    const bool quick = r.section[0] != ' ' && takesSectionQuickly(cache.checks, r);
    section = quick ? (noLongerTakenQuickly(cache.checks, r) ? SectionVerdict::NoLongerTaken
                                                             : SectionVerdict::Taken)
                    : sectionVerdict(cache.checks, f.section);
    if (section == SectionVerdict::Unknown) {
      add(problems, isNot("section", f.section, "one of the logger's sections (F7 lists them)"));
    }
  }
  f.record = &r;
  if (!problems.empty()) {
    errors += "contact " + std::to_string(n) + ": " + problems + "\n";
    return false;
  }
  if (section == SectionVerdict::NoLongerTaken) ++cache.noLongerTaken;
  return true;
}

}  // namespace sslog
