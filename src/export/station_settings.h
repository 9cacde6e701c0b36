#pragma once
// The station's own details, which ss.dat does not hold: read from station.conf in the
// contest folder (`key = value` lines, # comments) and from options of the same names
// (--call=W1AW or --call W1AW), an option replacing what the file says.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/contest_rules.h"

namespace sslog {

struct SectionTable;

// The station file, in the current directory.
constexpr char kStationFile[] = "station.conf";

// Empty means not given; the writers leave an optional tag out then.
struct StationSettings {
  std::string call;              // upper case
  std::string check;             // two digits, 01..99, once checked
  std::string section;           // upper case, one of the section table's
  std::string precedence;        // upper case
  std::string mode;              // CW or PH
  std::string categoryOperator;  // the Cabrillo CATEGORY-* values, upper case
  std::string categoryPower;
  std::string categoryTransmitter;
  std::string categoryAssisted;
  std::string categoryStation;
  std::string operators;
  std::string name;
  std::vector<std::string> address;  // one Cabrillo ADDRESS line each
  std::string email;
  std::string club;
  std::string soapbox;
  std::string rules;  // 1990 or CURRENT: the contest's rules (the logger reads this key too)
};

// One key of station.conf and its option. A key holds one text or, when `lines` is set,
// a line of a list that each repetition adds to. `allowed`, when not empty, lists every
// value the key may take (after upper-casing, with `upper`).
struct StationKey {
  std::string_view name;
  std::string StationSettings::*text;
  std::vector<std::string> StationSettings::*lines;
  bool upper;
  std::span<const std::string_view> allowed;
};

// Every key, in the order the usage lists them.
std::span<const StationKey> stationKeys();
const StationKey* findStationKey(std::string_view name);

// Keys given so far, by their place in stationKeys(): a second one from the same source
// is refused, an option replaces the file's.
struct StationSource {
  std::string where;  // "station.conf line 4", "--call"
  std::vector<bool> given = std::vector<bool>(stationKeys().size(), false);
};

// Stores one value: printable ASCII, as the exports may hold no other byte, upper-cased
// when the key says so and checked against its allowed values; an empty value leaves the key
// unused. `replacing` (an option) first drops what the file gave. Returns the error, or an empty
// string.
std::string setStationValue(StationSettings& s, StationSource& source, const StationKey& key,
                            const std::string& value, bool replacing);

// Reads station.conf's text, its lines ended by LF, CR LF or CR alike: blank lines and
// lines starting with # are skipped, every other line is `key = value`. The first error, naming its
// line, or an empty string.
std::string readStationConf(const std::string& text, StationSettings& s);

// station.conf of the current directory read into `s`, when there is one: its first
// error, or an empty string.
std::string readStationFile(StationSettings& s);

// Whether the log is of the phone contest (mode PH), not the CW one.
inline bool isPhone(const StationSettings& s) { return s.mode == "PH"; }

// The rules the settings name; none when they name none.
std::optional<ContestRules> askedRules(const StationSettings& s);

// What every QSO line needs, and a section the section table knows: the first missing or
// bad value, or an empty string. The check is left as two digits.
std::string checkStation(StationSettings& s, ContestRules rules, const SectionTable& sections);

}  // namespace sslog
