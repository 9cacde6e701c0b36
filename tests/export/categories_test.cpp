// The Cabrillo header's categories: the ones the station's precedence implies are written
// when station.conf and the options leave them out, the mode and the band always.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export_fixture.h"

namespace sslog::test {
namespace {

// The header's CATEGORY-* lines, one after the other, "CATEGORY-" left off each.
std::string categoryLines(const std::string& cabrillo) {
  std::string lines;
  for (size_t at = cabrillo.find("\nCATEGORY-"); at != std::string::npos;
       at = cabrillo.find("\nCATEGORY-", at + 1)) {
    const size_t from = at + 10;
    lines += (lines.empty() ? "" : " | ") + cabrillo.substr(from, cabrillo.find('\r', from) - from);
  }
  return lines;
}

constexpr char kBareStation[] = "call = W1XYZ\ncheck = 07\nsection = CT\nmode = CW\n";

TEST(Categories, FollowFromThePrecedenceWhereTheyAreNotGiven) {
  struct Case {
    std::vector<std::string> args;
    const char* categories;
  };
  const Case cases[] = {
      {{"--precedence=Q"},
       "OPERATOR: SINGLE-OP | ASSISTED: NON-ASSISTED | BAND: ALL | MODE: CW | POWER: QRP"},
      {{"--precedence=A"},
       "OPERATOR: SINGLE-OP | ASSISTED: NON-ASSISTED | BAND: ALL | MODE: CW | POWER: LOW"},
      {{"--precedence=B", "--mode=PH"},
       "OPERATOR: SINGLE-OP | ASSISTED: NON-ASSISTED | BAND: ALL | MODE: SSB | POWER: HIGH"},
      // Unlimited is any power, with help from spotting.
      {{"--precedence=U"}, "OPERATOR: SINGLE-OP | ASSISTED: ASSISTED | BAND: ALL | MODE: CW"},
      {{"--precedence=U", "--category-power=LOW"},
       "OPERATOR: SINGLE-OP | ASSISTED: ASSISTED | BAND: ALL | MODE: CW | POWER: LOW"},
      {{"--precedence=M"}, "OPERATOR: MULTI-OP | BAND: ALL | MODE: CW"},
      {{"--precedence=M", "--category-power=HIGH", "--category-transmitter=ONE"},
       "OPERATOR: MULTI-OP | BAND: ALL | MODE: CW | POWER: HIGH | TRANSMITTER: ONE"},
      {{"--precedence=S"}, "BAND: ALL | MODE: CW | STATION: SCHOOL"},
      {{"--precedence=S", "--category-operator=MULTI-OP", "--category-power=LOW"},
       "OPERATOR: MULTI-OP | BAND: ALL | MODE: CW | POWER: LOW | STATION: SCHOOL"},
      // A check log goes with any precedence; what is given stays as given.
      {{"--precedence=Q", "--category-operator=CHECKLOG"},
       "OPERATOR: CHECKLOG | ASSISTED: NON-ASSISTED | BAND: ALL | MODE: CW | POWER: QRP"},
      {{"--precedence=a", "--category-power=low", "--category-station=portable"},
       "OPERATOR: SINGLE-OP | ASSISTED: NON-ASSISTED | BAND: ALL | MODE: CW | POWER: LOW | "
       "STATION: PORTABLE"},
  };
  writeLog(sampleLog());
  writeFile("station.conf", kBareStation);
  for (const Case& c : cases) {
    std::vector<std::string> args = {"cabrillo"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandRun run = runExport(args);
    ASSERT_EQ(run.code, 0) << c.args[0] << ": " << run.err;
    EXPECT_EQ(categoryLines(run.out), c.categories) << c.args[0];
  }
}

// ADIF has no categories: a category that contradicts the precedence, which only the
// Cabrillo log would carry, refuses only that.
TEST(Categories, LeaveTheAdifAsItWas) {
  writeLog(sampleLog());
  writeFile("station.conf", kBareStation);
  const CommandRun contradicted = runExport({"adif", "--precedence=Q", "--category-power=HIGH"});
  EXPECT_EQ(contradicted.code, 0) << contradicted.err;
  EXPECT_NE(contradicted.out.find("<STX_STRING:4>Q 07 <EOR>"), std::string::npos);
  EXPECT_EQ(runExport({"cabrillo", "--precedence=Q", "--category-power=HIGH"}).code, 2);
}

}  // namespace
}  // namespace sslog::test
