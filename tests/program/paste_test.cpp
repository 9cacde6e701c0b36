// A paste: thousands of keys arriving at once, as a terminal brings them, then F7. The
// whole program on the headless machine, once with the keys pasted and once with the same
// keys typed one at a time: the section list must come, and every field, refusal and
// screen must be the same.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "logger_fixture.h"

namespace sslog {
namespace {

struct Outcome {
  std::string listScreen;  // F7's section list
  std::string record;      // the record buffer while the list is shown
  std::string afterList;   // the screen once a key has closed it
  std::vector<std::pair<int, int64_t>> tones;
  int presents = 0;
};

// A contact's fields with a check and a section the form refuses on the way, then
// 5,000 keys in all: in the call field, each pair types a letter and rubs it out, so
// that every key changes the screen; the last four stay.
std::string pastedKeys() {
  std::string keys = "W1AW\r12\rA\r00\r72\rXX\rCT\r";
  while (keys.size() < 5000 - 4) keys += "K\b";
  return keys + "N0AX";
}

Outcome runIn(const char* folder, bool pasted) {
  ::mkdir(folder, 0755);
  EXPECT_EQ(::chdir(folder), 0);
  Outcome out;
  {
    test::LoggerRig rig;
    rig.band("20");
    if (pasted) {
      rig.b.paste(pastedKeys());
    } else {
      rig.b.text(pastedKeys());
    }
    rig.fkey(7);
    rig.b.call([&](Machine& m) {
      out.listScreen = screenRowsText(m);
      out.record.assign(reinterpret_cast<const char*>(&rig.lg.record), sizeof rig.lg.record);
      out.presents = rig.b.presents;
    });
    rig.b.text(" ");
    rig.b.call([&](Machine& m) { out.afterList = screenRowsText(m); });
    rig.quit();
    EXPECT_EQ(rig.run().code, 0) << rig.screen();
    out.tones = rig.b.tones;
  }
  EXPECT_EQ(::chdir(".."), 0);
  return out;
}

TEST(Paste, FiveThousandKeysAndF7EndAsTheSameKeysTypedOneByOne) {
  const Outcome typed = runIn("typed", false);
  const Outcome pasted = runIn("pasted", true);
  ASSERT_NE(pasted.listScreen.find("Alberta"), std::string::npos) << pasted.listScreen;
  EXPECT_EQ(pasted.listScreen, typed.listScreen);
  EXPECT_EQ(pasted.afterList, typed.afterList);
  // The fields as the keys left them: the check 00 and section XX were refused (each
  // with its tone) and typed again, and the call holds the paste's last four letters.
  ContactRecord r = blankRecord();
  ASSERT_EQ(pasted.record.size(), sizeof r);
  std::memcpy(&r, pasted.record.data(), sizeof r);
  EXPECT_EQ(fieldText(r.call), "N0AX      ");
  EXPECT_EQ(fieldText(r.hisNumber), "12   ");
  EXPECT_EQ(fieldText(r.check), "72");
  EXPECT_EQ(fieldText(r.section), "CT ");
  EXPECT_EQ(pasted.record, typed.record);
  EXPECT_EQ(pasted.tones, typed.tones);
  EXPECT_GE(std::count(pasted.tones.begin(), pasted.tones.end(), std::make_pair(200, int64_t{823})),
            2);
  // Typed one by one, each key got its frame; pasted, the frames wait for the keys.
  EXPECT_GT(typed.presents, 4000);
  EXPECT_LT(pasted.presents, 100);
}

}  // namespace
}  // namespace sslog
