#pragma once
// One logged contact as both exports write it: the band as a frequency, the date in full,
// the time on, the numbers and the exchange, each read from its field of the record and
// checked. A field that cannot be read stops the export, named by the contact's number.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/contact_record.h"

namespace sslog {

// A band the logger may hold, and what the exports write for it. The exact frequency is
// not logged, so it is the band's lower edge.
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

// Remembers the last date and band read: a log holds long runs of the same ones.
struct FieldCache {
  char dateField[8] = {};
  char date[10] = {};
  bool dateKnown = false;
  char bandField[4] = {};
  const BandRow* band = nullptr;
};

// Fills `f` from contact n's record (which must outlive it); false, with the error naming
// the contact and its field, when a field cannot be read.
bool readContactFields(int32_t n, const ContactRecord& r, FieldCache& cache, ContactFields& f,
                       std::string& error);

}  // namespace sslog
