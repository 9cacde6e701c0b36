#pragma once
// The contest's sections written out by hand, for the tests of the sort, the section
// table and the section list picture: as the program's built-in lists give them, and in
// the order the sort must put them (LA before LAX, MAR before MB); and a row of the
// section panels.
#include <string>
#include <vector>

namespace sslog::test {

inline const std::vector<std::string> kSectionsAsListed = {
    "CT",  "EMA", "ME",  "NH",  "RI",  "VT",  "WMA", "ENY", "NLI", "NNJ", "SNJ", "WNY", "DE",
    "EPA", "DC",  "WPA", "AL",  "GA",  "KY",  "NC",  "SC",  "NFL", "SFL", "TN",  "VA",  "PR",
    "VI",  "AR",  "LA",  "MS",  "NM",  "NTX", "STX", "WTX", "OK",  "EB",  "LAX", "ORG", "SB",
    "SCV", "SDG", "SF",  "SJV", "SV",  "PAC", "AZ",  "EWA", "ID",  "MT",  "NV",  "OR",  "UT",
    "WWA", "WY",  "AK",  "MI",  "OH",  "WV",  "IL",  "IN",  "WI",  "CO",  "IA",  "KS",  "MN",
    "MO",  "NE",  "ND",  "SD",  "MAR", "PQ",  "ON",  "MB",  "SK",  "AB",  "BC",  "YU"};

inline const std::vector<std::string> kSectionsSorted = {
    "AB",  "AK",  "AL", "AR",  "AZ",  "BC",  "CO",  "CT",  "DC",  "DE",  "EB",  "EMA", "ENY",
    "EPA", "EWA", "GA", "IA",  "ID",  "IL",  "IN",  "KS",  "KY",  "LA",  "LAX", "MAR", "MB",
    "ME",  "MI",  "MN", "MO",  "MS",  "MT",  "NC",  "ND",  "NE",  "NFL", "NH",  "NLI", "NM",
    "NNJ", "NTX", "NV", "OH",  "OK",  "ON",  "OR",  "ORG", "PAC", "PQ",  "PR",  "RI",  "SB",
    "SC",  "SCV", "SD", "SDG", "SF",  "SFL", "SJV", "SK",  "SNJ", "STX", "SV",  "TN",  "UT",
    "VA",  "VI",  "VT", "WI",  "WMA", "WNY", "WPA", "WTX", "WV",  "WWA", "WY",  "YU"};

// Today's 85 sections, the same two ways: the 77 less DC, MAR, ON, PQ and YU, with GH, MDC,
// NB, NL, NNY, NS, ONE, ONN, ONS, PE, QC, TER and WCF.
inline const std::vector<std::string> kCurrentSectionsAsListed = {
    "CT",  "EMA", "ME",  "NH",  "RI",  "VT",  "WMA", "ENY", "NLI", "NNJ", "NNY", "SNJ", "WNY",
    "DE",  "EPA", "MDC", "WPA", "AL",  "GA",  "KY",  "NC",  "SC",  "NFL", "SFL", "WCF", "TN",
    "VA",  "PR",  "VI",  "AR",  "LA",  "MS",  "NM",  "NTX", "STX", "WTX", "OK",  "EB",  "LAX",
    "ORG", "SB",  "SCV", "SDG", "SF",  "SJV", "SV",  "PAC", "AZ",  "EWA", "ID",  "MT",  "NV",
    "OR",  "UT",  "WWA", "WY",  "AK",  "MI",  "OH",  "WV",  "IL",  "IN",  "WI",  "CO",  "IA",
    "KS",  "MN",  "MO",  "NE",  "ND",  "SD",  "NB",  "NL",  "NS",  "PE",  "QC",  "GH",  "ONE",
    "ONN", "ONS", "MB",  "SK",  "AB",  "BC",  "TER"};

inline const std::vector<std::string> kCurrentSectionsSorted = {
    "AB",  "AK",  "AL",  "AR",  "AZ",  "BC",  "CO",  "CT",  "DE",  "EB",  "EMA", "ENY", "EPA",
    "EWA", "GA",  "GH",  "IA",  "ID",  "IL",  "IN",  "KS",  "KY",  "LA",  "LAX", "MB",  "MDC",
    "ME",  "MI",  "MN",  "MO",  "MS",  "MT",  "NB",  "NC",  "ND",  "NE",  "NFL", "NH",  "NL",
    "NLI", "NM",  "NNJ", "NNY", "NS",  "NTX", "NV",  "OH",  "OK",  "ONE", "ONN", "ONS", "OR",
    "ORG", "PAC", "PE",  "PR",  "QC",  "RI",  "SB",  "SC",  "SCV", "SD",  "SDG", "SF",  "SFL",
    "SJV", "SK",  "SNJ", "STX", "SV",  "TER", "TN",  "UT",  "VA",  "VI",  "VT",  "WCF", "WI",
    "WMA", "WNY", "WPA", "WTX", "WV",  "WWA", "WY"};

// Names as the section panels (F2, F3) show them: four columns each, blanks to column 80.
inline std::string panelRow(const std::vector<std::string>& names) {
  std::string row;
  for (const std::string& n : names) row += (n + "    ").substr(0, 4);
  row.resize(80, ' ');
  return row;
}

}  // namespace sslog::test
