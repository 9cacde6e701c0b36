// The band is checked where it is typed: the band prompt of the first form, F6 and the
// band of a corrected contact take only the contest's bands, 160, 80, 40, 20, 15 and 10,
// with or without the metres' m, and keep them as typed. The whole program runs on the
// headless machine.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "logger_fixture.h"
#include "platform/files.h"

namespace sslog {
namespace {

const std::string kBadBand = "     ********  INVALID Band - 10, 15, 20, 40, 80 or 160  ********   ";
const std::string kLogging = "     Logging QSO *********** F1 = Validate Entry   ESC = Quit      ";
const std::string kEditing = " Editing Previous QSO ** F1 = Validate Changes  ESC = Abort changes ";

std::string messageRow(const Machine& m) { return screenText(m, 22, 7, 67); }
int cursorColumn(const Machine& m) { return m.video.cursorCol + 1; }

std::vector<std::pair<int, int64_t>> refusalTones(const test::LoggerRig& rig) {
  std::vector<std::pair<int, int64_t>> tones = rig.b.tones;
  std::erase_if(tones, [](const auto& tone) { return tone.first == 1000; });
  return tones;
}

// The band field of contact n of ss.dat.
std::string fileBand(int n) {
  std::string log;
  EXPECT_TRUE(fileReadAll("ss.dat", log).ok());
  const size_t at = static_cast<size_t>(n - 1) * sizeof(ContactRecord);
  return at < log.size() ? log.substr(at, 4) : std::string();
}

struct BandCase {
  const char* typed;
  bool taken;
};

void PrintTo(const BandCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }

// clang-format off
const BandCase kBands[] = {
    {"160", true}, {"80", true}, {"40", true}, {"20", true}, {"15", true}, {"10", true},
    {"160m", true}, {"80m", true}, {"10m", true}, {"20M", true},  // the metres' sign
    {" 40", true},                                                  // a blank before it
    {"0", false}, {"30", false}, {"abc", false}, {"2m", false}, {"6", false}, {"1600", false},
    {"m", false}, {"8 0", false}, {"40 m", false}, {"80mm", false}, {"017", false},
    {"60m", false}, {"-20", false},
};
// clang-format on

// What the operator sees and hears after typing the band and Enter, and the band the next
// contact is logged on.
struct Answer {
  std::string message, cells;
  int column = 0;
  size_t tones = 0;
};

Answer look(test::LoggerRig& rig, Answer& answer) {
  rig.b.advance(900);  // a refusal's tone
  rig.b.call([&](Machine& m) {
    answer.message = messageRow(m);
    answer.cells = screenText(m, 19, 2, 4);
    answer.column = cursorColumn(m);
    answer.tones = refusalTones(rig).size();
  });
  return answer;
}

void expectAnswer(const BandCase& c, const Answer& a, const std::string& fileBandText) {
  std::string stored = c.typed;
  stored.resize(4, ' ');
  if (c.taken) {
    EXPECT_EQ(a.message, kLogging);
    EXPECT_EQ(a.column, 46);  // on to the call
    EXPECT_EQ(a.cells, stored);
    EXPECT_EQ(a.tones, 0u);
    EXPECT_EQ(fileBandText, stored);  // kept as typed
  } else {
    EXPECT_EQ(a.message, kBadBand.substr(0, 67));
    EXPECT_EQ(a.column, 2);  // asked again
    EXPECT_EQ(a.cells, "    ");
    EXPECT_EQ(a.tones, 1u);
    EXPECT_EQ(fileBandText, "15  ");  // the band typed next
  }
}

class BandTyped : public ::testing::TestWithParam<BandCase> {};

TEST_P(BandTyped, AtTheBandPromptIsTakenAsTypedOrRefusedAndAskedAgain) {
  const BandCase& c = GetParam();
  test::LoggerRig rig;
  rig.band(c.typed);
  Answer a;
  look(rig, a);
  if (!c.taken) rig.band("15");
  rig.fields({"w1aw", "12", "a", "72", "ct"});
  rig.fkey(1);
  rig.quit();
  ASSERT_FALSE(rig.run().scriptEnded) << rig.screen();
  if (!c.taken) {
    ASSERT_FALSE(refusalTones(rig).empty());
    EXPECT_EQ(refusalTones(rig)[0], (std::pair<int, int64_t>{200, 823}));
  }
  expectAnswer(c, a, fileBand(1));
}

TEST_P(BandTyped, WithF6IsTakenAsTypedOrRefusedAndAskedAgain) {
  const BandCase& c = GetParam();
  test::LoggerRig rig;
  rig.band("160");
  rig.fkey(6);
  rig.b.text(c.typed);
  rig.enter();
  Answer a;
  look(rig, a);
  if (!c.taken) {
    rig.b.text("15");
    rig.enter();
  }
  rig.fields({"w1aw", "12", "a", "72", "ct"});
  rig.fkey(1);
  rig.quit();
  ASSERT_FALSE(rig.run().scriptEnded) << rig.screen();
  expectAnswer(c, a, fileBand(1));
}

INSTANTIATE_TEST_SUITE_P(Bands, BandTyped, ::testing::ValuesIn(kBands));

// The break question on the band prompt, answered N, does not let a wrong band through.
TEST(BandCheck, EscAndNOnTheBandPromptStillChecksWhatWasTyped) {
  test::LoggerRig rig;
  rig.utcDialogue();
  rig.b.text("abc");
  rig.esc();
  rig.b.text("n");
  rig.b.advance(1200);  // the question's tone, then the refusal's
  std::string message;
  rig.b.call([&](Machine& m) { message = messageRow(m); });
  rig.band("20");
  rig.quit();
  ASSERT_FALSE(rig.run().scriptEnded) << rig.screen();
  EXPECT_EQ(message, kBadBand.substr(0, 67));
  EXPECT_EQ(rig.lg.contest.currentBand, "20");
}

// A corrected contact's band is checked as a new one is; ESC still drops the correction.
TEST(BandCheck, TheBandOfACorrectedContactIsRefusedUnlessItIsABand) {
  test::LoggerRig rig;
  rig.band("20");
  rig.fields({"w1aw", "12", "a", "72", "ct"});
  rig.fkey(1);
  rig.fkey(4);
  for (int i = 0; i < 5; ++i) rig.enter();  // round to the band
  for (int i = 0; i < 4; ++i) rig.del();
  rig.b.text("30");
  rig.fkey(1);
  Answer refused, taken;
  look(rig, refused);
  rig.b.text("40m");
  rig.enter();
  look(rig, taken);
  rig.fkey(1);
  rig.quit();
  ASSERT_FALSE(rig.run().scriptEnded) << rig.screen();
  EXPECT_EQ(refused.message, kBadBand.substr(0, 67));
  EXPECT_EQ(refused.column, 2);
  EXPECT_EQ(refused.cells, "    ");
  EXPECT_EQ(refused.tones, 1u);
  EXPECT_EQ(taken.message, kEditing.substr(0, 67));
  EXPECT_EQ(taken.column, 46);  // round to the call
  EXPECT_EQ(fileBand(1), "40m ");
}

}  // namespace
}  // namespace sslog
