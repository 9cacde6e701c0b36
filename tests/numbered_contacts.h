#pragma once
// A made-up log for the tests: contact n is K<n> on 20 m at 2100 on 11-07-26, his number 1,
// precedence A, check 50, my number n, in the section given (CT unless said).
#include <string>

#include "core/contact_record.h"

namespace sslog::test {

inline ContactRecord numberedContact(int n, const char* section = "CT") {
  ContactRecord r = blankRecord();
  setField(r.band, "20");
  setField(r.date, "11-07-26");
  setField(r.onTime, "2100");
  setField(r.call, "K" + std::to_string(n));
  setField(r.hisNumber, "1");
  setField(r.prec, "A");
  setField(r.check, "50");
  setField(r.section, section);
  setMyNumber(r, n);
  return r;
}

// Contacts 1..count one after another, as ss.dat holds them.
inline std::string numberedLog(int count) {
  std::string log;
  for (int n = 1; n <= count; ++n) {
    const ContactRecord r = numberedContact(n);
    log.append(reinterpret_cast<const char*>(&r), sizeof r);
  }
  return log;
}

// Another station's log of `count` contacts: N<n> in ME, so that none of its records can
// pass for one of numberedLog's.
inline std::string otherStationLog(int count) {
  std::string log;
  for (int n = 1; n <= count; ++n) {
    ContactRecord r = numberedContact(n, "ME");
    setField(r.call, "N" + std::to_string(n));
    log.append(reinterpret_cast<const char*>(&r), sizeof r);
  }
  return log;
}

}  // namespace sslog::test
