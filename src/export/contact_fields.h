#pragma once
// One logged contact as both exports write it: the band as a frequency, the date in full,
// the time on, the numbers and the exchange, each read from its field of the record and
// checked. A field that cannot be read stops the export, named by the contact's number.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/contact_record.h"
#include "core/contest_rules.h"
#include "export/field_checks.h"

namespace sslog {

// A band the logger may hold, and what the exports write for it. The exact frequency is
// not logged, so it is the band's lower edge, or for a phone log that of its phone
// sub-band.
struct BandRow {
  std::string_view name;  // as the operator types it
  std::string_view kHz;   // Cabrillo's freq
  std::string_view adif;  // ADIF's BAND
  std::string_view mhz;   // ADIF's FREQ
};

struct ContactFields {
  int32_t number = 0;  // own serial number: the record number
  const BandRow* band = nullptr;
  char date[10] = {};     // yyyy-mm-dd
  char time[4] = {};      // hhmm
  char check[2] = {};     // two digits
  std::string_view call;  // the rest without blanks around them, in the record
  std::string_view hisNumber;
  std::string_view precedence;
  std::string_view section;
  const ContactRecord* record = nullptr;  // the fields' own record
};

// Remembers the last date and band read: a log holds long runs of the same ones. Also
// holds the checks of the contest's rules, which say what a check, a precedence and a
// section may be, and counts the contacts in sections the sponsor no longer takes.
struct FieldCache {
  FieldCache(const FieldChecks& c, bool phoneLog) : checks(c), phone(phoneLog) {}
  const FieldChecks& checks;
  bool phone = false;  // the log's mode is phone: the bands' phone edges
  char dateField[8] = {};
  char date[10] = {};
  bool dateKnown = false;
  char bandField[4] = {};
  const BandRow* band = nullptr;
  int32_t noLongerTaken = 0;
};

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// hhmm, 0000 to 2359. Every test is made, none skipped, so that the answer costs no
// branch: nearly every time is good.
inline bool isTime(const char (&t)[4]) {
  const bool digits = isDigit(t[0]) & isDigit(t[1]) & isDigit(t[2]) & isDigit(t[3]);
  return digits & ((t[0] - '0') * 10 + (t[1] - '0') < 24) & (t[2] < '6');
}

// Whether readContactFields would read r's band, date, time and check without an error,
// told from what it read last: r's band and date are the ones it read last, its time is
// hhmm and its check two digits 01..99. A log is long runs of one band and one date, so
// this is nearly every contact, and its band and date are then the cache's. With
// takesExchangeQuickly (the call, number, precedence and section) it vouches for the
// whole record; a contact they do not take may still be read without an error, the long
// way.
inline bool readsAsLast(const ContactRecord& r, const FieldCache& cache) {
  const bool sameBand =
      cache.band != nullptr && std::memcmp(cache.bandField, r.band, sizeof r.band) == 0;
  const bool sameDate = cache.dateKnown && std::memcmp(cache.dateField, r.date, sizeof r.date) == 0;
  const bool twoDigitCheck =
      isDigit(r.check[0]) & isDigit(r.check[1]) & !(r.check[0] == '0' && r.check[1] == '0');
  return sameBand & sameDate & isTime(r.onTime) & twoDigitCheck;
}

// Fills `f` from contact n's record (which must outlive it); false when a field cannot
// be written, with a line added to `errors` that names the contact and each such field.
bool readContactFields(int32_t n, const ContactRecord& r, FieldCache& cache, ContactFields& f,
                       std::string& errors);

}  // namespace sslog
