#include "platform/machine.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"
#include "platform/key_queue.h"

namespace sslog {
namespace {

struct MachineTest : ::testing::Test {
  HeadlessBackend backend;
  Machine m;
  void SetUp() override { headlessMachine(m, backend); }
};

TEST_F(MachineTest, TimerHookRunsOncePerTickWhileTheProgramWaits) {
  int ticks = 0;
  subscribeTicks(m, [&] { ++ticks; });
  backend.advance(10000);
  backend.key(keyWord(28, 13));
  const ProgramExit end = runHeadless(m, [&](Machine& mm) { readKey(mm); });
  EXPECT_FALSE(end.scriptEnded);
  // Ten seconds are 182 ticks, give or take the one in progress.
  EXPECT_GE(ticks, 181);
  EXPECT_LE(ticks, 183);
}

TEST_F(MachineTest, PauseEndsEarlyOnAKeyOnlyWhenAsked) {
  backend.advance(300);
  backend.key(keyWord(57, ' '));
  bool early = false;
  runHeadless(m, [&](Machine& mm) { early = pauseMs(mm, 2000, true); });
  EXPECT_TRUE(early);
  EXPECT_LT(backend.elapsedMs(), 400);
  EXPECT_EQ(m.keyboard.count, 1);  // the key that ended the pause is still there to read
  const int64_t before = backend.elapsedMs();
  runHeadless(m, [&](Machine& mm) { early = pauseMs(mm, 1000, false); });
  EXPECT_FALSE(early);
  EXPECT_GE(backend.elapsedMs() - before, 1000);
}

TEST_F(MachineTest, ReadKeyGivesTheKeysFlagsAndAnEmptyScriptEndsTheRun) {
  backend.key(keyWord(28, 13), kFlagLeftShift);
  BufferedKey key;
  ProgramExit end = runHeadless(m, [&](Machine& mm) { key = readKey(mm); });
  EXPECT_FALSE(end.scriptEnded);
  EXPECT_EQ(key.word, keyWord(28, 13));
  EXPECT_EQ(m.keyboard.flags, kFlagLeftShift);
  end = runHeadless(m, [&](Machine& mm) { readKey(mm); });
  EXPECT_TRUE(end.scriptEnded);
}

// A paste far longer than the BIOS buffer and the terminal's queue: every key comes out in
// order, and the screen is drawn once, after the last, though each key changed it.
TEST_F(MachineTest, APastedRunOfKeysIsTakenWholeInOrderBeforeTheNextFrame) {
  std::string pasted;
  for (size_t i = 0; i < kKeyQueueSize + 904; ++i) pasted += static_cast<char>('a' + i % 26);
  backend.paste(pasted);
  backend.key(keyWord(28, 13));
  std::string got;
  int presentsBefore = 0;
  runHeadless(m, [&](Machine& mm) {
    presentsBefore = backend.presents;
    for (;;) {
      const BufferedKey key = readKey(mm);
      if (key.word == keyWord(28, 13)) break;
      got += static_cast<char>(keyChar(key.word));
      mm.video.mem[0] = static_cast<uint8_t>(got.size());  // every key changes the screen
    }
    pumpOnce(mm, 0);
  });
  EXPECT_EQ(got, pasted);
  // The Enter behind the paste is its own arrival: one frame for the paste, one after it.
  EXPECT_LE(backend.presents - presentsBefore, 2);
}

TEST_F(MachineTest, ExitRunsTheCleanUpNewestFirstAndReturnsTheCode) {
  std::string order;
  m.exitHandlers.push_back([&] { order += "a"; });
  m.exitHandlers.push_back([&] { order += "b"; });
  const ProgramExit end = runHeadless(m, [&](Machine& mm) { platformExit(mm, 3); });
  EXPECT_EQ(end.code, 3);
  EXPECT_FALSE(end.scriptEnded);
  EXPECT_EQ(order, "ba");
  EXPECT_TRUE(m.exitHandlers.empty());
}

TEST_F(MachineTest, ClockSettingsAreTheProgramsAndTicksFollowThem) {
  backend.setSystemTime({2026, 11, 7, 21, 0, 0, 0, 0});
  ASSERT_TRUE(machineSetTime(m, 0, 1, 0, 0));
  EXPECT_EQ(machineTicks(m), 1092u);  // one minute after midnight
  EXPECT_FALSE(machineSetDate(m, 26, 2, 30));
  ASSERT_TRUE(machineSetDate(m, 26, 11, 8));
  const DateTime now = machineNow(m);
  EXPECT_EQ(now.day, 8);
  EXPECT_EQ(now.minute, 1);
}

TEST_F(MachineTest, SpeakerToneLastsItsTicksBellRingsAndFreePagesAreCapped) {
  backend.key(keyWord(30, 'a'));  // a key waiting does not cut a melody's note short
  runHeadless(m, [&](Machine& mm) { speakerTone(mm, 440, 18); });
  ASSERT_EQ(backend.tones.size(), 1u);
  EXPECT_EQ(backend.tones[0].first, 440);
  EXPECT_GE(backend.elapsedMs(), 988);  // 18 ticks are 0.989 s
  speakerBell(m);
  EXPECT_EQ(backend.bells, 1);
  backend.setMemAvailable(int64_t{16384} * 100 + 5);
  EXPECT_EQ(memoryFreePages(m), 100);
  backend.setMemAvailable(int64_t{1} << 40);
  EXPECT_EQ(memoryFreePages(m), 32767);
}

// A refusal's tone never holds keys that wait: its wait ends when one comes. The same tone asked
// for again while it still sounds, for the same key right after (a refused key's repeat), goes on
// as it was: no new sound, no wait beyond its own end. Another key between the two is a refusal of
// its own, with its own tone.
TEST_F(MachineTest, ARefusalTonesWaitEndsWhenAKeyWaitsAndARepeatDoesNotPileUp) {
  constexpr int kTicks = 15;  // 0.82 s
  const uint16_t enter = keyWord(28, 13), letter = keyWord(30, 'a');
  backend.key(enter);
  backend.advance(100);
  backend.key(enter);
  int64_t firstEnd = 0;
  runHeadless(m, [&](Machine& mm) {
    readKey(mm);
    refusalTone(mm, 200, kTicks);
    firstEnd = backend.elapsedMs();
    readKey(mm);
    refusalTone(mm, 200, kTicks);  // the repeat while the first is still due
  });
  EXPECT_LT(firstEnd, 150);
  EXPECT_GE(backend.elapsedMs(), 820);  // the rest of the first tone passes
  EXPECT_LT(backend.elapsedMs(), 900);  // and no second one after it
  ASSERT_EQ(backend.tones.size(), 1u);
  // Once it has ended, the same key's tone sounds again and takes its whole time.
  backend.key(enter);
  int64_t before = 0;
  runHeadless(m, [&](Machine& mm) {
    readKey(mm);
    before = backend.elapsedMs();
    refusalTone(mm, 200, kTicks);
  });
  EXPECT_EQ(backend.tones.size(), 2u);
  EXPECT_GE(backend.elapsedMs() - before, 820);
  // Another key came between: its refusal sounds while the last tone would still be due.
  backend.key(letter);
  backend.key(enter);
  backend.key(enter);
  runHeadless(m, [&](Machine& mm) {
    readKey(mm);
    refusalTone(mm, 200, kTicks);  // ends at once: keys wait
    readKey(mm);
    readKey(mm);
    refusalTone(mm, 200, kTicks);
  });
  EXPECT_EQ(backend.tones.size(), 4u);
}

}  // namespace
}  // namespace sslog
