// The status clock's text and its updates on the timer, the lock-key indicators, and the
// handlers subscribed behind the machine's others, in their order, and taken out again.
#include "toolkit/background.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/terminal_backend.h"
#include "toolkit/system_probe.h"

namespace sslog {
namespace {

// BIOS ticks for a time of day, as the timer counts them.
uint32_t ticksAt(int h, int m, int s) {
  return static_cast<uint32_t>((h * 3600 + m * 60 + s) * kTicksPerSecond);
}

struct ClockCase {
  int h, m, s;
  int format;
  bool separator;
  const char* text;
};

TEST(ClockText, FormatsHoursAndTheSeparator) {
  // clang-format off
  const ClockCase cases[] = {
      {9, 7, 30,   0, true,  "09:07:30"},
      {21, 5, 0,   0, true,  "21:05:00"},
      {21, 5, 0,   1, true,  " 9:05:00"},   // 12 hours, the leading zero a blank
      {0, 15, 0,   1, true,  "12:15:00"},   // midnight hour is 12
      {12, 5, 0,   2, true,  "12:05"},
      {12, 5, 0,   2, false, "12 05"},      // the blinking separator
      {0, 5, 0,    2, true,  "00:05"},
      {13, 45, 0,  3, true,  " 1:45"},
      {11, 59, 0,  3, false, "11 59"},
  };
  // clang-format on
  for (const ClockCase& c : cases) {
    EXPECT_EQ(ClockText(ticksAt(c.h, c.m, c.s), c.format, c.separator), c.text)
        << c.h << ":" << c.m << " format " << c.format;
  }
  // The last tick of the day, a few ticks past 23:59:59, rounds to 24 hours: that is 00.
  constexpr uint32_t kLastTickOfTheDay = 0x1800AF;
  EXPECT_EQ(ClockText(kLastTickOfTheDay - 19, 0, true), "23:59:59");
  EXPECT_EQ(ClockText(kLastTickOfTheDay, 0, true), "00:00:00");
  EXPECT_EQ(ClockText(kLastTickOfTheDay, 2, true), "00:00");
  EXPECT_EQ(ClockText(kLastTickOfTheDay, 3, false), "12 00");
  EXPECT_EQ(ClockText(1573040 + 10, 0, true).substr(0, 3), "00:");
}

class BackgroundTest : public ::testing::Test {
 protected:
  BackgroundTest() {
    headlessMachine(m, b);
    ToolkitAttach(tk, m);
    SystemProbe(tk, p);
  }

  // Runs the machine through `ms` of virtual time, its timer ticks included.
  void runFor(int64_t ms) {
    b.advance(ms);
    runHeadless(m, [&](Machine& machine) { pauseMs(machine, ms, false); });
  }

  std::string text(int row, int column, int length) const {
    return screenText(m, row, column, length);
  }

  HeadlessBackend b;
  Machine m;
  Toolkit tk;
  ToolkitParams p;
};

TEST_F(BackgroundTest, TheClockIsDrawnEverySecondWithItsSeparatorBlinking) {
  b.setSystemTime(DateTime{2026, 11, 7, 12, 5, 0, 0, 6});
  p.Row = 15;
  p.Column = 67;
  p.ClockAttr = 0;  // no indicators
  p.Param1 = 4;
  InstallHooks(tk, p);
  p.Row = 5;
  p.Column = 25;
  p.ClockAttr = 0x4E;
  p.Param1 = 3;
  ClockOn(tk, p);
  const std::string before = text(5, 25, 5);
  runFor(500);  // not yet an update
  EXPECT_EQ(text(5, 25, 5), before);
  runFor(600);
  EXPECT_EQ(text(5, 25, 5), "12:05");
  EXPECT_EQ(screenAttrHex(m, 5, 25, 5), "4E4E4E4E4E");
  runFor(1000);
  EXPECT_EQ(text(5, 25, 5), "12 05");
  runFor(1000);
  EXPECT_EQ(text(5, 25, 5), "12:05");
  // Stopped, it keeps its last text.
  ClockOff(tk);
  runFor(3000);
  EXPECT_EQ(text(5, 25, 5), "12:05");
}

TEST_F(BackgroundTest, TheClockRunsOverMidnightToZeroHours) {
  b.setSystemTime(DateTime{2026, 11, 7, 23, 59, 57, 50, 6});
  p.ClockAttr = 0;
  InstallHooks(tk, p);
  p.Row = 5;
  p.Column = 25;
  p.Param1 = 1;  // hh:mm:ss
  ClockOn(tk, p);
  runFor(1100);
  EXPECT_EQ(text(5, 25, 8), "23:59:59");
  runFor(1000);
  // Half a second before midnight the seconds round up to 24 hours: shown as 00.
  EXPECT_EQ(machineNow(m).hour, 23);
  EXPECT_EQ(text(5, 25, 8), "00:00:00");
  runFor(1000);
  EXPECT_EQ(machineNow(m).hour, 0);
  EXPECT_EQ(text(5, 25, 8), "00:00:00");
}

// What the terminal gets for each update of the clock: its changed cells alone, never a
// repaint of the screen around it.
TEST_F(BackgroundTest, EachClockUpdateSendsOnlyTheCellsThatChanged) {
  b.setSystemTime(DateTime{2026, 11, 7, 12, 5, 58, 0, 6});
  for (int row = 1; row <= m.video.rows; ++row) {
    for (int col = 1; col <= m.video.cols; ++col) {
      const auto at = static_cast<size_t>(videoOffset(m.video, row - 1, col - 1));
      m.video.mem[at] = static_cast<uint8_t>('A' + (row + col) % 26);
      m.video.mem[at + 1] = static_cast<uint8_t>(0x10 + row % 7);
    }
  }
  p.ClockAttr = 0;
  InstallHooks(tk, p);
  p.Row = 5;
  p.Column = 25;
  p.ClockAttr = 0x4E;
  p.Param1 = 3;  // hh:mm, the separator blinking
  ClockOn(tk, p);
  RendererState renderer;
  Frame frame;
  const RenderOptions options;
  frameFromMachine(m, frame);
  const size_t repaint = renderFrame(renderer, frame, options).size();
  EXPECT_GT(repaint, 2000u);
  std::vector<std::string> shown;
  for (int update = 0; update < 4; ++update) {
    runFor(update == 0 ? 1100 : 1000);  // the first update comes 18 ticks after ClockOn
    frameFromMachine(m, frame);
    const std::string bytes = renderFrame(renderer, frame, options);
    shown.push_back(text(5, 25, 5));
    // A cursor move, the colours once and "12:05" at first; then the changed cells alone.
    EXPECT_GT(bytes.size(), 0u) << update;
    EXPECT_LE(bytes.size(), update == 0 ? 24u : 12u) << ::testing::PrintToString(bytes);
  }
  // The first update writes the whole text, then the separator blinks; the minute turns
  // with it after 12:05:59.
  EXPECT_EQ(shown, (std::vector<std::string>{"12:05", "12 06", "12:06", "12 06"}));
}

TEST_F(BackgroundTest, FormatsOutsideOneToFourAreFormatThree) {
  p.Row = 1;
  p.Column = 1;
  for (const int16_t param : {int16_t{0}, int16_t{5}, int16_t{-1}}) {
    p.Param1 = param;
    ClockOn(tk, p);
    EXPECT_EQ(tk.background.clockFormat, 3) << param;
  }
  p.Param1 = 1;
  ClockOn(tk, p);
  EXPECT_EQ(tk.background.clockFormat, 0);
}

TEST_F(BackgroundTest, IndicatorsFollowTheLockKeysAndScrollLockShowsNothing) {
  p.Row = 15;
  p.Column = 67;
  p.ClockAttr = 0x4E;
  p.Param1 = 4;
  InstallHooks(tk, p);
  EXPECT_EQ(text(15, 67, 11), std::string(11, ' '));
  EXPECT_EQ(screenAttrHex(m, 15, 67, 1), "4E");
  keyboardModifiers(m.keyboard, kFlagCapsLock);
  EXPECT_EQ(text(15, 67, 11), "Cap        ");
  keyboardModifiers(m.keyboard, kFlagCapsLock | kFlagNumLock);
  EXPECT_EQ(text(15, 67, 11), "Cap Num    ");
  keyboardStore(m.keyboard, keyWord(82, 0), kFlagNumLock);  // Ins flips the toggle
  EXPECT_EQ(text(15, 67, 11), "    Num Ins");
  const std::string shown = text(15, 60, 20);
  keyboardModifiers(m.keyboard, kFlagNumLock | kFlagScrollLock);
  EXPECT_EQ(text(15, 60, 20), shown);
}

TEST_F(BackgroundTest, HooksChainInFrontOfTheOldOnesAndRemovingPutsThemBack) {
  int oldTicks = 0, oldKeys = 0;
  subscribeTicks(m, [&] { ++oldTicks; });
  keyboardSubscribe(m.keyboard, [&](bool) { ++oldKeys; });
  p.ClockAttr = 0;
  InstallHooks(tk, p);
  InstallHooks(tk, p);  // a second call only takes the settings
  runFor(1000);
  EXPECT_NEAR(oldTicks, 18, 1);
  keyboardStore(m.keyboard, keyWord(30, 'a'), 0);
  EXPECT_EQ(oldKeys, 1);
  p.Row = 5;
  p.Column = 25;
  p.Param1 = 3;
  ClockOn(tk, p);
  RemoveHooks(tk);
  const int ticksSoFar = oldTicks;
  const std::string before = text(5, 25, 5);
  runFor(2000);
  EXPECT_GT(oldTicks, ticksSoFar);  // the old handler runs on by itself
  EXPECT_EQ(text(5, 25, 5), before);
  keyboardStore(m.keyboard, keyWord(30, 'a'), 0);
  EXPECT_EQ(oldKeys, 2);
}

// Our handlers stand where chained ones stood: behind the subscribers already there, which
// see each tick and key event before ours do, and in front of those that come later.
TEST_F(BackgroundTest, SubscribersBeforeOursSeeEachEventFirstAndThoseAfterSeeItLast) {
  b.setSystemTime(DateTime{2026, 11, 7, 12, 5, 0, 0, 6});
  m.keyboard.releasesReported = true;
  int tick = 0, firstSeenBefore = 0, firstSeenAfter = 0;
  std::string keys;
  subscribeTicks(m, [&] {
    ++tick;
    if (firstSeenBefore == 0 && text(5, 25, 5) == "12:05") firstSeenBefore = tick;
  });
  keyboardSubscribe(m.keyboard, [&](bool) { keys += "b" + std::to_string(m.keyboard.count); });
  p.ClockAttr = 0;
  InstallHooks(tk, p);
  subscribeTicks(m, [&] {
    if (firstSeenAfter == 0 && text(5, 25, 5) == "12:05") firstSeenAfter = tick;
  });
  keyboardSubscribe(m.keyboard, [&](bool) { keys += "a" + std::to_string(m.keyboard.count); });
  p.Row = 5;
  p.Column = 25;
  p.ClockAttr = 0x4E;
  p.Param1 = 3;
  ClockOn(tk, p);
  runFor(1500);
  EXPECT_EQ(firstSeenAfter, kClockTicksPerUpdate);       // the tick the clock is drawn at
  EXPECT_EQ(firstSeenBefore, kClockTicksPerUpdate + 1);  // the one before sees it a tick later
  // The terminal's own repeat of a held key: ours takes it back out between the two.
  keyboardStore(m.keyboard, keyWord(30, 'a'), 0);
  keys += "|";
  keyboardStore(m.keyboard, keyWord(30, 'a'), 0);
  EXPECT_EQ(keys, "b1a1|b2a1");
}

TEST_F(BackgroundTest, TheProgramsEndTakesTheHooksOut) {
  p.ClockAttr = 0;
  InstallHooks(tk, p);
  EXPECT_TRUE(tk.background.installed);
  runHeadless(m, [](Machine& machine) { platformExit(machine, 0); });
  EXPECT_FALSE(tk.background.installed);
  EXPECT_TRUE(idListEmpty(m.timer.subscribers));
  EXPECT_TRUE(idListEmpty(m.keyboard.subscribers));
}

}  // namespace
}  // namespace sslog
