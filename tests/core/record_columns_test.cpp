// The checks the record's columns are held to, each shown to catch the fault it is there
// for: a table with that one fault, made from the real one, is refused, and the real one,
// with fields that only touch, is taken.
#include "core/record_columns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>
#include <string>

namespace sslog {
namespace {

using Rows = std::array<RecordColumn, kFieldCount>;

Rows realRows() {
  Rows rows{};
  std::copy(kRecordColumns.begin(), kRecordColumns.end(), rows.begin());
  return rows;
}

RecordColumn& rowOf(Rows& rows, Field f) { return rows[static_cast<size_t>(f)]; }
Place& placeIn(Rows& rows, Field f, Layout l) { return rowOf(rows, f).at[static_cast<size_t>(l)]; }

struct Fault {
  const char* name;
  std::function<void(Rows&)> make;
  bool tiles;  // the record is still covered, a row a field in its order
  Layout layout;
  bool fits;  // that layout still takes its fields
};

// clang-format off
const Fault kFaults[] = {
    {"AFieldPastTheRecordsEnd",
     [](Rows& r) { rowOf(r, Field::MultNumber).width = 3; }, false, Layout::EntryRow, false},
    {"AGapInTheRecord",
     [](Rows& r) { rowOf(r, Field::Call).offset = 5; }, false, Layout::LogSheet, true},
    {"TwoRowsOverOneByte",
     [](Rows& r) { rowOf(r, Field::Prec).offset = 18; }, false, Layout::LogSheet, true},
    {"RowsOutOfTheRecordsOrder",
     [](Rows& r) { std::swap(r[1], r[2]); }, false, Layout::LogSheet, true},
    // The reserved byte's row made a second multiplier number's: it lies over the first.
    {"ARowTwice",
     [](Rows& r) { r[kFieldCount - 2] = r[kFieldCount - 1]; }, false, Layout::LogSheet, false},
    // His number one column right runs into the precedence.
    {"TwoFieldsOverlapOnThePanel",
     [](Rows& r) { placeIn(r, Field::HisNumber, Layout::RecentPanel).column = 36; },
     true, Layout::RecentPanel, false},
    // The call moved to start where the check is.
    {"AFieldOverAnotherWhole",
     [](Rows& r) { placeIn(r, Field::Call, Layout::PickLine).column = 62; },
     true, Layout::PickLine, false},
    {"AFieldPastTheSheetsLine",
     [](Rows& r) { placeIn(r, Field::MultNumber, Layout::LogSheet).column = 74; },
     true, Layout::LogSheet, false},
    {"AScreenFieldNarrowerThanTheRecords",
     [](Rows& r) { placeIn(r, Field::Call, Layout::EntryRow).width = 9; },
     true, Layout::EntryRow, false},
    {"AShownFieldOfNoWidth",
     [](Rows& r) { placeIn(r, Field::Section, Layout::Cabrillo).width = 0; },
     true, Layout::Cabrillo, false},
    // The section one column left, over the check's second digit.
    {"TwoFieldsOverlapInTheQsoLine",
     [](Rows& r) { placeIn(r, Field::Section, Layout::Cabrillo).column = 74; },
     true, Layout::Cabrillo, false},
    {"ReceivedCallOverHisNumber",
     [](Rows& r) { placeIn(r, Field::HisNumber, Layout::Cabrillo).column = 64; },
     true, Layout::Cabrillo, false},
    // Fields that only touch are apart: the off time and my number do on the sheet.
    {"FieldsThatTouch",
     [](Rows& r) { placeIn(r, Field::Prec, Layout::EntryRow).column = 43; },
     true, Layout::EntryRow, true},
    {"AFieldNotShown",
     [](Rows& r) { placeIn(r, Field::Check, Layout::LogSheet) = Place{}; },
     true, Layout::LogSheet, true},
    {"ANarrowerTextInTheQsoLine",
     [](Rows& r) { placeIn(r, Field::Call, Layout::Cabrillo).width = 8; },
     true, Layout::Cabrillo, true},
};
// clang-format on

void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

class TableFault : public ::testing::TestWithParam<Fault> {};

TEST_P(TableFault, IsCaughtByItsCheck) {
  Rows rows = realRows();
  GetParam().make(rows);
  EXPECT_EQ(record_columns::tilesRecord(rows), GetParam().tiles);
  EXPECT_EQ(record_columns::fitsLayout(rows, GetParam().layout), GetParam().fits);
  EXPECT_EQ(record_columns::fitsEveryLayout(rows), GetParam().fits);
}

INSTANTIATE_TEST_SUITE_P(Faults, TableFault, ::testing::ValuesIn(kFaults),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace sslog
