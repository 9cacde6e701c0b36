// The record's fields as text, and the number forms the logger prints and stores.
#include "core/contact_record.h"

#include <gtest/gtest.h>

#include <string>

#include "toolkit/number_form.h"

namespace sslog {
namespace {

// Copies the record's raw memory, so one comparison checks the order and width of the fields
// together, and the size of the whole record.
std::string bytes(const ContactRecord& r) {
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

TEST(ContactRecord, FieldsLieAtTheirOffsetsBlankPaddedAndCut) {
  ContactRecord r = blankRecord();
  EXPECT_EQ(bytes(r), std::string(49, ' '));
  setField(r.band, "20");
  setField(r.call, "W1AW/VE3XYZ");  // 11 characters: cut to 10
  setField(r.hisNumber, "123");
  setField(r.prec, "A");
  setField(r.check, "72");
  setField(r.section, "CT");
  setMyNumber(r, 12);
  setField(r.onTime, "0907");
  setField(r.date, "01-05-93");
  setField(r.multNumber, " 7");
  // The multiplier number fills the last two bytes, 47 and 48, with one blank between it and the
  // eight characters of the date.
  EXPECT_EQ(bytes(r), "20  W1AW/VE3XY123  A72CT  12  0907    01-05-93  7");
  EXPECT_EQ(fieldText(r.call), "W1AW/VE3XY");
  // Never set here, so it still holds the blanks from blankRecord, at full width because fieldText
  // does not trim.
  EXPECT_EQ(fieldText(r.offTime), "    ");
}

TEST(ContactRecord, OwnNumberIsABlankAndTheDigitsCutToFive) {
  struct Case {
    int32_t number;
    const char* stored;
  };
  // The leading blank uses one of the five places, so four digits are kept: 12345 becomes " 12345"
  // and is cut to " 1234".
  const Case cases[] = {
      {1, " 1   "}, {12, " 12  "}, {9999, " 9999"}, {12345, " 1234"}, {999998, " 9999"}};
  for (const Case& c : cases) {
    ContactRecord r = blankRecord();
    setMyNumber(r, c.number);
    EXPECT_EQ(fieldText(r.myNumber), c.stored) << c.number;
  }
}

TEST(ContactRecord, AFieldCountsForItsLeadingNumber) {
  struct Case {
    const char* text;
    int value;
  };
  // Reading stops at the first character that cannot continue the number, and a fraction is
  // rounded with halves to even: ".5" gives 0, ".6" gives 1.
  const Case cases[] = {
      {"7", 7},  {"07", 7}, {"99", 99}, {"5A", 5},  {" 7", 7}, {"7 ", 7}, {"0", 0},
      {"AB", 0}, {"  ", 0}, {"", 0},    {"-5", -5}, {"+5", 5}, {"1.", 1}, {".5", 0},
      {".6", 1}, {"9.", 9}, {"A1", 0},  {"-", 0},   {".", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(checkValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberForm, SignOrBlankDigitsAndOneTrailingBlank) {
  EXPECT_EQ(numberForm(0), " 0 ");
  EXPECT_EQ(numberForm(12452), " 12452 ");
  EXPECT_EQ(numberForm(-1), "-1 ");
  EXPECT_EQ(numberForm(-328), "-328 ");
  // With false the blank before a positive number is dropped, but a minus sign stays.
  EXPECT_EQ(signedDecimal(42, false), "42");
  EXPECT_EQ(signedDecimal(-42, false), "-42");
}

TEST(NumberForm, DivisionRoundsToNearestWithHalvesToEven) {
  struct Case {
    int64_t num, den, result;
  };
  // Over 49 these are file lengths turned into record counts: 167 is three records and 20 bytes,
  // 3.41, so 3; 177 is 3.61, so 4. The halves 5/2 and 7/2 go to the even neighbours 2 and 4.
  const Case cases[] = {
      {0, 49, 0},
      {147, 49, 3},
      {167, 49, 3},
      {177, 49, 4},
      {5, 2, 2},
      {7, 2, 4},
      {-5, 2, -2},
      {-7, 2, -4},
      {-16384, 50, -328},
      {16384, 50, 328},
      {33554432, 50, 671089},
      {1, 3, 0},
      {2, 3, 1},
      {-1, 3, 0},
      {-2, 3, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(divideRounded(c.num, c.den), c.result) << c.num << " / " << c.den;
  }
}

}  // namespace
}  // namespace sslog
