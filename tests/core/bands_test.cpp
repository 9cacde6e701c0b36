// Which typed bands the logger takes: the contest's six, with or without the metres' m.
#include "core/bands.h"

#include <gtest/gtest.h>

namespace sslog {
namespace {

TEST(Bands, OnlyTheContestsSixAreTakenWithOrWithoutTheirM) {
  struct Case {
    const char* typed;
    bool band;
  };
  // clang-format off
  const Case cases[] = {
      {"160", true}, {"80", true}, {"40", true}, {"20", true}, {"15", true}, {"10", true},
      {"160m", true}, {"10M", true}, {" 80 ", true}, {"  40m", true},    // blanks around
      {"", false}, {"    ", false}, {"m", false}, {"M", false},
      {"0", false}, {"30", false}, {"17", false}, {"6", false}, {"2m", false}, {"60m", false},
      {"abc", false}, {"1600", false}, {"016", false}, {"8 0", false}, {"40 m", false},
      {"80mm", false}, {"m80", false}, {"+20", false}, {"20\t", false}, {"20.", false},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(isContestBand(c.typed), c.band) << '"' << c.typed << '"';
}

}  // namespace
}  // namespace sslog
