/*
 * Table tests for turning the typed UTC date and time into numbers, and for the sentence shown
 * when the text is refused. Each row goes through both the reader and its refusal function, so the
 * two must agree: valid text gives an empty refusal, and refused text gives a sentence quoting it
 * exactly as typed. The date and time tables are independent and share no state; CaseName labels
 * the rows of both.
 */
#include "airtime/utc_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "airtime/case_name.h"

namespace sslog {
namespace {

using test::CaseName;

struct DateCase {
  // Ends the generated test's name, so gtest needs it unique within the table and made only of
  // letters, digits and underscores.
  const char* name;
  const char* text;
  bool valid;
  // The year stays as the two typed digits, with no century added: "11-05-94" gives 94, not 1994.
  int year, month, day;  // as read, when valid
};

class UtcDateTable : public ::testing::TestWithParam<DateCase> {};

TEST_P(UtcDateTable, ReadsMonthDayYearAndRefusesWhatNoCalendarHas) {
  const DateCase& c = GetParam();
  const UtcDate d = readUtcDate(c.text);
  EXPECT_EQ(d.valid, c.valid) << c.text;
  // The numbers are compared only for valid rows, so the zeros in refused rows are fillers and
  // promise nothing about what the reader leaves there.
  if (c.valid) {
    EXPECT_EQ(d.year, c.year);
    EXPECT_EQ(d.month, c.month);
    EXPECT_EQ(d.day, c.day);
    EXPECT_EQ(utcDateRefusal(c.text), "");
  } else {
    EXPECT_EQ(utcDateRefusal(c.text),
              std::string("The date ") + c.text + " is not a real date: type it as mm-dd-yy");
  }
}

// Year 00 has a leap day because it counts as 2000; 1900 had none. "11x05 94" passes since the
// third and sixth characters are skipped, while "11- 5-94" fails because a blank sits where a
// digit must be.
INSTANTIATE_TEST_SUITE_P(UtcEntry, UtcDateTable,
                         ::testing::Values(DateCase{"Dashes", "11-05-94", true, 94, 11, 5},
                                           // The separators are not read.
                                           DateCase{"Slashes", "11/05/94", true, 94, 11, 5},
                                           DateCase{"AnySeparator", "11x05 94", true, 94, 11, 5},
                                           DateCase{"LastDayOf1979", "12-31-79", true, 79, 12, 31},
                                           DateCase{"FirstDayOf1980", "01-01-80", true, 80, 1, 1},
                                           DateCase{"LeapDay", "02-29-96", true, 96, 2, 29},
                                           DateCase{"NoLeapDay", "02-29-95", false, 0, 0, 0},
                                           DateCase{"LeapDayOf2000", "02-29-00", true, 0, 2, 29},
                                           DateCase{"Month13", "13-05-94", false, 0, 0, 0},
                                           DateCase{"Month00", "00-05-94", false, 0, 0, 0},
                                           DateCase{"Day32", "01-32-94", false, 0, 0, 0},
                                           DateCase{"April31", "04-31-94", false, 0, 0, 0},
                                           DateCase{"Day00", "04-00-94", false, 0, 0, 0},
                                           DateCase{"Letters", "ab-05-94", false, 0, 0, 0},
                                           DateCase{"LetterInTheYear", "11-05-9x", false, 0, 0, 0},
                                           DateCase{"BlankInTheDay", "11- 5-94", false, 0, 0, 0},
                                           DateCase{"TooShort", "11-05-9", false, 0, 0, 0}),
                         CaseName{});

struct TimeCase {
  const char* name;
  const char* text;
  bool valid;
  int hour, minute;
};

class UtcTimeTable : public ::testing::TestWithParam<TimeCase> {};

TEST_P(UtcTimeTable, ReadsHoursAndMinutesOfADay) {
  const TimeCase& c = GetParam();
  const UtcTime t = readUtcTime(c.text);
  EXPECT_EQ(t.valid, c.valid) << c.text;
  if (c.valid) {
    EXPECT_EQ(t.hour, c.hour);
    EXPECT_EQ(t.minute, c.minute);
    EXPECT_EQ(utcTimeRefusal(c.text), "");
  } else {
    EXPECT_EQ(utcTimeRefusal(c.text), std::string("The time ") + c.text +
                                          " is not a real time: type it as hhmm, 0000 to 2359");
  }
}

// 2359 is the last time taken, and midnight is only 0000, never 2400. Unlike the date, all four
// characters must be digits: "21:5" has the right length but is still refused.
INSTANTIATE_TEST_SUITE_P(UtcEntry, UtcTimeTable,
                         ::testing::Values(TimeCase{"Evening", "2105", true, 21, 5},
                                           TimeCase{"Midnight", "0000", true, 0, 0},
                                           TimeCase{"LastMinute", "2359", true, 23, 59},
                                           TimeCase{"Hour24", "2400", false, 0, 0},
                                           TimeCase{"Hour25", "2505", false, 0, 0},
                                           TimeCase{"Minute60", "2160", false, 0, 0},
                                           TimeCase{"Letters", "21x5", false, 0, 0},
                                           TimeCase{"Separator", "21:5", false, 0, 0},
                                           TimeCase{"TooShort", "210", false, 0, 0}),
                         CaseName{});

}  // namespace
}  // namespace sslog
