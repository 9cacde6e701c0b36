#pragma once
// One contact: 49 bytes of fixed-width, blank-padded text, the same in memory, in the
// contact store and in ss.dat.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sslog {

// One aligned row a field, as the record reads.
// clang-format off
struct ContactRecord {
  char band[4];        //  0 the band as the operator typed it
  char call[10];       //  4 the other station's call, upper case
  char hisNumber[5];   // 14 his serial number
  char prec[1];        // 19 precedence A, B or Q
  char check[2];       // 20 his check, 1..99
  char section[3];     // 22 his section
  char myNumber[5];    // 25 own serial number: a blank, the digits, blanks
  char onTime[4];      // 30 hhmm when logged
  char offTime[4];     // 34 hhmm of the orderly exit after the run's last contact, or blank
  char date[8];        // 38 mm-dd-yy when logged
  char reserved[1];    // 46 always a blank
  char multNumber[2];  // 47 number of the multiplier it brought, right-justified, or blank
};
// clang-format on

constexpr int kRecordSize = 49;
static_assert(sizeof(ContactRecord) == kRecordSize, "a record is 49 bytes, no padding");
static_assert(offsetof(ContactRecord, call) == 4);
static_assert(offsetof(ContactRecord, hisNumber) == 14);
static_assert(offsetof(ContactRecord, prec) == 19);
static_assert(offsetof(ContactRecord, check) == 20);
static_assert(offsetof(ContactRecord, section) == 22);
static_assert(offsetof(ContactRecord, myNumber) == 25);
static_assert(offsetof(ContactRecord, onTime) == 30);
static_assert(offsetof(ContactRecord, offTime) == 34);
static_assert(offsetof(ContactRecord, date) == 38);
static_assert(offsetof(ContactRecord, reserved) == 46);
static_assert(offsetof(ContactRecord, multNumber) == 47);

// Every field blank: 49 blanks.
void clearRecord(ContactRecord& record);

inline ContactRecord blankRecord() {
  ContactRecord record;
  clearRecord(record);
  return record;
}

// Puts text into a field left-justified, filled with blanks, cut to the field's width.
void setFieldText(char* field, size_t width, std::string_view text);
template <size_t N>
void setField(char (&field)[N], std::string_view text) {
  setFieldText(field, N, text);
}

// A field's whole width as text.
template <size_t N>
std::string fieldText(const char (&field)[N]) {
  return std::string(field, N);
}

// The value a field's text counts for (a check, an off time): its leading decimal
// number, rounded to a whole number; 0 when it does not start with one.
int checkValue(const std::string& check);

// The own serial number as the record keeps it: a blank and the digits, cut to five
// characters (contact 12345 keeps " 1234").
void setMyNumber(ContactRecord& record, int32_t number);

}  // namespace sslog
