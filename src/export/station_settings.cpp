#include "export/station_settings.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>

#include "core/contest_data.h"
#include "core/section_table.h"
#include "export/printable.h"
#include "platform/files.h"
#include "toolkit/text_services.h"

namespace sslog {
namespace {

constexpr std::array<std::string_view, 2> kModes = {"CW", "PH"};
// Today's precedences: A low power, B high power, Q QRP, M multi-op, S school club,
// U unlimited.
constexpr std::array<std::string_view, 6> kPrecedences = {"A", "B", "Q", "M", "S", "U"};
constexpr std::array<std::string_view, 3> kOperatorCategories = {"SINGLE-OP", "MULTI-OP",
                                                                 "CHECKLOG"};
constexpr std::array<std::string_view, 3> kPowerCategories = {"HIGH", "LOW", "QRP"};
constexpr std::array<std::string_view, 5> kTransmitterCategories = {"ONE", "TWO", "LIMITED",
                                                                    "UNLIMITED", "SWL"};
constexpr std::array<std::string_view, 2> kAssistedCategories = {"ASSISTED", "NON-ASSISTED"};
constexpr std::array<std::string_view, 12> kStationCategories = {
    "DISTRIBUTED",     "FIXED",    "MOBILE",     "PORTABLE", "ROVER",  "ROVER-LIMITED",
    "ROVER-UNLIMITED", "ROVER-50", "EXPEDITION", "HQ",       "SCHOOL", "EXPLORER"};
constexpr std::array<std::string_view, 2> kRuleSets = {"1990", "CURRENT"};
constexpr std::span<const std::string_view> kAny;

using S = StationSettings;
// One row a key; a new key is one more row (and its field in StationSettings).
// clang-format off
const StationKey kKeys[] = {
    {"call",                 &S::call,                nullptr,     true,  kAny},
    {"check",                &S::check,               nullptr,     false, kAny},
    {"section",              &S::section,             nullptr,     true,  kAny},
    {"precedence",           &S::precedence,          nullptr,     true,  kPrecedences},
    {"mode",                 &S::mode,                nullptr,     true,  kModes},
    {"category-operator",    &S::categoryOperator,    nullptr,     true,  kOperatorCategories},
    {"category-power",       &S::categoryPower,       nullptr,     true,  kPowerCategories},
    {"category-transmitter", &S::categoryTransmitter, nullptr,     true,  kTransmitterCategories},
    {"category-assisted",    &S::categoryAssisted,    nullptr,     true,  kAssistedCategories},
    {"category-station",     &S::categoryStation,     nullptr,     true,  kStationCategories},
    {"operators",            &S::operators,           nullptr,     true,  kAny},
    {"name",                 &S::name,                nullptr,     false, kAny},
    {"address",              nullptr,                 &S::address, false, kAny},
    {"email",                &S::email,               nullptr,     false, kAny},
    {"club",                 &S::club,                nullptr,     false, kAny},
    {"soapbox",              &S::soapbox,             nullptr,     false, kAny},
    {"rules",                &S::rules,               nullptr,     true,  kRuleSets},
};
// clang-format on

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string joined(std::span<const std::string_view> values) {
  std::string out;
  for (const std::string_view v : values) out += (out.empty() ? "" : ", ") + std::string(v);
  return out;
}

bool isAllowed(const StationKey& key, const std::string& value) {
  if (key.allowed.empty()) return true;
  for (const std::string_view v : key.allowed) {
    if (v == value) return true;
  }
  return false;
}

// A check is the two digits of a year: 1 or 2 digits in the rules' range, 1..99 (00..99
// under today's rules), given back as two; empty when it is none.
std::string twoDigitCheck(const std::string& check, const RuleSet& rules) {
  if (check.empty() || check.size() > 2) return {};
  for (const char c : check) {
    if (c < '0' || c > '9') return {};
  }
  const std::string two = check.size() == 1 ? "0" + check : check;
  const int value = (two[0] - '0') * 10 + two[1] - '0';
  if (value < rules.lowestCheck || value > rules.highestCheck) return {};
  return two;
}

// The checks the rules take as station.conf gives them, in two digits: "01..99".
std::string twoDigitRange(const RuleSet& rules) {
  char text[24];
  std::snprintf(text, sizeof text, "%02d..%02d", rules.lowestCheck, rules.highestCheck);
  return text;
}

// What to write where a required value is missing.
std::string missing(std::string_view what, std::string_view key, std::string_view example) {
  return "no " + std::string(what) + ": put '" + std::string(key) + " = " + std::string(example) +
         "' in " + kStationFile + " or give --" + std::string(key) + "=" + std::string(example);
}

}  // namespace

std::span<const StationKey> stationKeys() { return kKeys; }

const StationKey* findStationKey(std::string_view name) {
  for (const StationKey& key : kKeys) {
    if (key.name == name) return &key;
  }
  return nullptr;
}

std::string setStationValue(StationSettings& s, StationSource& source, const StationKey& key,
                            const std::string& value, bool replacing) {
  const auto index = static_cast<size_t>(&key - kKeys);
  if (!isPrintableText(value)) {
    return source.where + ": " + std::string(key.name) + " '" + shownText(value) +
           "' is not printable ASCII";
  }
  const std::string v = key.upper ? upper(value) : value;
  if (!v.empty() && !isAllowed(key, v)) {
    return source.where + ": " + std::string(key.name) + " '" + value + "' is not one of " +
           joined(key.allowed);
  }
  if (key.lines != nullptr) {
    // The options' addresses replace the file's whole address, not line by line.
    if (replacing && !source.given[index]) (s.*key.lines).clear();
    if (!v.empty()) (s.*key.lines).push_back(v);
  } else {
    if (source.given[index]) {
      return source.where + ": " + std::string(key.name) + " is given twice";
    }
    s.*key.text = v;
  }
  source.given[index] = true;
  return {};
}

std::string readStationConf(const std::string& text, StationSettings& s) {
  StationSource source;
  size_t start = 0;
  for (int lineNumber = 1; start < text.size(); ++lineNumber) {
    // A file saved on another system may end its lines with CR LF or with CR alone: a
    // key read as the rest of a comment would be dropped without a word.
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string line = TrimBlanks(text.substr(start, end - start));
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    source.where = std::string(kStationFile) + " line " + std::to_string(lineNumber);
    // A # only starts a comment at the start of a line: a soapbox may hold one.
    if (line.empty() || line[0] == '#') continue;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) {
      return source.where + ": '" + line + "' is not 'key = value'";
    }
    const std::string name = TrimBlanks(line.substr(0, equals));
    const StationKey* key = findStationKey(name);
    if (key == nullptr) return source.where + ": unknown key '" + name + "'";
    const std::string value = TrimBlanks(line.substr(equals + 1));
    // An empty value says the key is not used, as a line left out would.
    if (value.empty()) continue;
    if (std::string error = setStationValue(s, source, *key, value, false); !error.empty()) {
      return error;
    }
  }
  return {};
}

std::string readStationFile(StationSettings& s) {
  std::string text;
  if (FileResult read = fileReadAll(kStationFile, text); !read.ok() && read.error != ENOENT) {
    return std::string("cannot read ") + kStationFile + ": " + read.message;
  }
  return readStationConf(text, s);
}

std::optional<ContestRules> askedRules(const StationSettings& s) {
  ContestRules rules{};
  if (s.rules.empty() || !parseRules(s.rules, rules)) return std::nullopt;
  return rules;
}

std::string checkStation(StationSettings& s, ContestRules rules, const SectionTable& sections) {
  if (s.call.empty()) return missing("call sign", "call", "W1AW");
  if (s.call.find(' ') != std::string::npos) return "the call '" + s.call + "' has a blank in it";
  if (s.section.empty()) return missing("section", "section", "CT");
  if (!isValidSection(sections, s.section)) {
    return "the section '" + s.section + "' is not one of the logger's sections (F7 lists them)";
  }
  if (s.check.empty()) return missing("check", "check", "07");
  const std::string check = twoDigitCheck(s.check, ruleSet(rules));
  if (check.empty()) return "the check '" + s.check + "' is not " + twoDigitRange(ruleSet(rules));
  s.check = check;
  if (s.precedence.empty()) return missing("precedence", "precedence", "A");
  if (s.mode.empty()) return missing("mode", "mode", "CW");
  return {};
}

}  // namespace sslog
