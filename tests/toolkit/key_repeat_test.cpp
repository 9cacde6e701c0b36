// Held keys repeated at the toolkit's rate: the timing for each setting, the keyboard
// events that start, keep and stop a repeat, and a held key through the whole machine on
// virtual time.
#include "toolkit/key_repeat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "toolkit/background.h"

namespace sslog {
namespace {

constexpr uint16_t kKeyA = keyWord(30, 'a');
constexpr uint16_t kKeyB = keyWord(48, 'b');

// A keyboard of a terminal that reports releases, with the repeat handler chained in.
struct HeldKey {
  explicit HeldKey(int param1 = 4) {
    kb.releasesReported = true;
    keyRepeatSetting(repeat, param1);
    keyboardSubscribe(kb, [this](bool stored) { keyRepeatOnKey(repeat, kb, stored); });
  }
  // The keys the timer puts in, read at once after each tick: one digit a tick.
  std::string ticks(int count) {
    std::string put;
    for (int i = 0; i < count; ++i) {
      keyRepeatOnTick(repeat, kb);
      put += static_cast<char>('0' + takeAll());
    }
    return put;
  }
  int takeAll() {
    int taken = 0;
    while (keyboardTake(kb)) ++taken;
    return taken;
  }
  Keyboard kb;
  KeyRepeat repeat;
};

TEST(KeyRepeat, EachSettingGivesItsStartAndRate) {
  const struct {
    int param1;
    const char* perTick;  // keys put at ticks 1..20 after the press
  } cases[] = {
      {4, "00000111111111111111"},  // the program's: from the sixth tick, one every tick
      {3, "00000010101010101010"},  // every second tick
      {1, "00000000100010001000"},  // every fourth
      {0, "00000000010000100001"},  // every fifth
      {6, "00000333333333333333"},  // every tick, three copies
  };
  for (const auto& c : cases) {
    HeldKey held(c.param1);
    keyboardStore(held.kb, kKeyA, 0);
    EXPECT_EQ(held.takeAll(), 1);
    EXPECT_EQ(held.ticks(20), c.perTick) << "Param1 " << c.param1;
  }
}

TEST(KeyRepeat, RepeatsTheKeyWithTheFlagsItWasPressedWith) {
  HeldKey held;
  keyboardStore(held.kb, kKeyA, kFlagLeftShift);
  held.takeAll();
  held.ticks(5);
  keyRepeatOnTick(held.repeat, held.kb);
  const auto key = keyboardTake(held.kb);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->word, kKeyA);
  EXPECT_EQ(key->flags, kFlagLeftShift);
}

TEST(KeyRepeat, TheTerminalsOwnRepeatIsTakenBackOutAndKeepsTheTiming) {
  HeldKey held;
  keyboardStore(held.kb, kKeyA, 0);
  held.takeAll();
  std::string put = held.ticks(3);
  keyboardStore(held.kb, kKeyA, 0);  // the terminal repeats the key: it is not kept
  EXPECT_EQ(held.kb.count, 0);
  put += held.ticks(5);
  EXPECT_EQ(put, "00000111");  // the start delay ran on from the press
  // The grey keys' E0h character is the same key as 0.
  HeldKey grey;
  keyboardStore(grey.kb, keyWord(72, 0xE0), 0);
  keyboardStore(grey.kb, keyWord(72, 0), 0);
  EXPECT_EQ(grey.kb.count, 1);
}

TEST(KeyRepeat, AnotherKeyStartsAfreshAndAReleaseOrModifierStopsIt) {
  HeldKey held;
  keyboardStore(held.kb, kKeyA, 0);
  held.takeAll();
  EXPECT_EQ(held.ticks(7), "0000011");
  keyboardStore(held.kb, kKeyB, 0);  // rolled over to b while a is still down
  EXPECT_EQ(held.takeAll(), 1);
  EXPECT_EQ(held.ticks(7), "0000011");
  EXPECT_EQ(held.repeat.key, kKeyB);
  keyboardModifiers(held.kb, 0);  // a key let go: the repeat stops at once
  EXPECT_EQ(held.ticks(20), std::string(20, '0'));
  // A Shift pressed alone stops it too; the same key pressed again starts with the delay.
  keyboardStore(held.kb, kKeyB, 0);
  held.takeAll();
  keyboardModifiers(held.kb, kFlagLeftShift);
  EXPECT_EQ(held.ticks(10), std::string(10, '0'));
  keyboardStore(held.kb, kKeyB, kFlagLeftShift);
  EXPECT_EQ(held.takeAll(), 1);
  EXPECT_EQ(held.ticks(6), "000001");
}

TEST(KeyRepeat, WaitsWhileUnreadKeysAreInTheBuffer) {
  HeldKey held;
  keyboardStore(held.kb, keyWord(16, 'q'), 0);  // typed ahead, not yet read
  keyboardModifiers(held.kb, 0);
  keyboardStore(held.kb, kKeyA, 0);
  for (int i = 0; i < 20; ++i) keyRepeatOnTick(held.repeat, held.kb);
  EXPECT_EQ(held.kb.count, 2);
  EXPECT_EQ(held.takeAll(), 2);
  EXPECT_EQ(held.ticks(2), "11");  // due long ago: from the first tick after the read
  // A key lost to a full buffer is forgotten: nothing is repeated for it.
  for (int i = 0; i < kKeyBufferSize; ++i) {
    keyboardStore(held.kb, keyWord(16, 'q'), 0);
    keyboardModifiers(held.kb, 0);
  }
  keyboardStore(held.kb, kKeyA, 0);
  EXPECT_EQ(held.kb.count, kKeyBufferSize);
  held.takeAll();
  EXPECT_EQ(held.ticks(10), std::string(10, '0'));
}

TEST(KeyRepeat, WithoutReleasesTheTerminalsOwnRepeatPassesThrough) {
  HeldKey held;
  held.kb.releasesReported = false;
  keyboardStore(held.kb, kKeyA, 0);
  EXPECT_EQ(held.ticks(20), "1" + std::string(19, '0'));
  for (int i = 0; i < 3; ++i) keyboardStore(held.kb, kKeyA, 0);
  EXPECT_EQ(held.takeAll(), 3);
}

// The program's setting through the machine's timer: a key pressed at 0 ms and released
// at 1000 ms, the terminal repeating it by itself every 33 ms from 500 ms on.
class HeldKeyOnTheMachine : public ::testing::Test {
 protected:
  HeldKeyOnTheMachine() {
    headlessMachine(m, b);
    ToolkitAttach(tk, m);
    p.ClockAttr = 0;
    p.Param1 = 4;
  }
  // The virtual time at which the program read each key.
  std::vector<int64_t> keyTimes() {
    std::vector<int64_t> times;
    runHeadless(m, [&](Machine& machine) {
      for (;;) {
        readKey(machine);
        times.push_back(b.elapsedMs());
      }
    });
    return times;
  }
  HeadlessBackend b;
  Machine m;
  Toolkit tk;
  ToolkitParams p;
};

TEST_F(HeldKeyOnTheMachine, RepeatsEighteenASecondAfterAThirdOfASecondUntilReleased) {
  m.keyboard.releasesReported = true;
  InstallHooks(tk, p);
  b.key(kKeyA);
  b.advance(500);
  for (int i = 0; i < 15; ++i) {
    b.key(kKeyA);  // the terminal's repeat event
    b.advance(33);
  }
  b.advance(5);
  b.modifiers(0);  // let go at 1000 ms
  b.advance(1000);
  const std::vector<int64_t> times = keyTimes();
  ASSERT_GE(times.size(), 3u);
  EXPECT_EQ(times[0], 0);
  // The sixth tick after the press: between five and six tick lengths.
  EXPECT_GE(times[1], 274);
  EXPECT_LE(times[1], 330);
  for (size_t i = 2; i < times.size(); ++i) {
    const int64_t gap = times[i] - times[i - 1];
    EXPECT_TRUE(gap == 54 || gap == 55) << "key " << i << " after " << gap << " ms";
  }
  EXPECT_LE(times.back(), 1000);  // nothing after the release
  const double perSecond =
      1000.0 * static_cast<double>(times.size() - 2) / static_cast<double>(times.back() - times[1]);
  EXPECT_NEAR(perSecond, 18.2, 0.5);
}

TEST_F(HeldKeyOnTheMachine, WithoutReleasesOnlyTheTerminalsRepeatsArrive) {
  InstallHooks(tk, p);
  b.key(kKeyA);
  b.advance(500);
  for (int i = 0; i < 5; ++i) {
    b.key(kKeyA);
    b.advance(40);
  }
  b.advance(1000);
  const std::vector<int64_t> times = keyTimes();
  EXPECT_EQ(times, (std::vector<int64_t>{0, 500, 540, 580, 620, 660}));
}

TEST_F(HeldKeyOnTheMachine, RemovingTheHooksStopsAHeldKey) {
  m.keyboard.releasesReported = true;
  InstallHooks(tk, p);
  b.key(kKeyA);
  b.advance(200);
  b.call([this](Machine&) { RemoveHooks(tk); });
  b.advance(1000);
  EXPECT_EQ(keyTimes(), std::vector<int64_t>{0});
}

}  // namespace
}  // namespace sslog
