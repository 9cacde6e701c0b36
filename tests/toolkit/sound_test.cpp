/*
 * Checks the speaker effects and note lists by the tones a headless machine records and the time
 * that passes on it. Each measurement builds a new machine, plays once and returns both values,
 * with the sound switch on or off. Playing first waits for a timer tick edge; that lead-in is
 * measured with an empty note list and subtracted, which works because new machines start at the
 * same instant. Silent playing must take as long as audible playing.
 */
#include "toolkit/sound.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/headless.h"

namespace sslog {
namespace {

using Tones = std::vector<std::pair<int, int64_t>>;

// A fresh headless machine for each run, so that two runs start at the same instant and
// their times can be compared to the millisecond.
struct SoundRun {
  HeadlessBackend b;
  Machine m;
  Toolkit tk;

  explicit SoundRun(bool soundOn) {
    headlessMachine(m, b);
    ToolkitAttach(tk, m);
    tk.soundOn = soundOn;
  }
};

struct Outcome {
  int64_t elapsedMs;
  Tones tones;
};

// Returns copies, as the machine and its recorded tones are gone when the function ends.
Outcome playEffect(int effect, bool soundOn) {
  SoundRun run(soundOn);
  PlaySound(run.tk, effect);
  return {run.b.elapsedMs(), run.b.tones};
}

Outcome playNotes(const std::vector<Note>& notes, bool soundOn) {
  SoundRun run(soundOn);
  PlayNotes(run.tk, notes);
  return {run.b.elapsedMs(), run.b.tones};
}

// What the wait for the first tick edge takes from a fresh machine's start.
int64_t leadInMs() { return playNotes({}, true).elapsedMs; }

// Whole ticks of the speaker, as milliseconds.
constexpr int64_t kTickMs[] = {0, 54, 109, 164, 219, 274, 329, 384, 439, 494, 549};

struct EffectCase {
  int effect;
  Tones tones;      // with the sound switch on
  // Rests count here but not in tones: effect 4 sounds for 219 + 329 ms and takes 602, the other
  // 54 being a rest. Each note is cut to whole milliseconds by itself, so the two one-tick notes
  // of effect 11 make 108 ms, not the 109 of a single two-tick note.
  int64_t notesMs;  // the notes' own time, the lead-in to the first tick left out
  friend void PrintTo(const EffectCase& c, std::ostream* os) { *os << "effect " << c.effect; }
};

class SoundEffect : public ::testing::TestWithParam<EffectCase> {};

TEST_P(SoundEffect, SwitchedOnPlaysTheNotesWithoutTheRests) {
  const EffectCase& c = GetParam();
  const Outcome on = playEffect(c.effect, true);
  EXPECT_EQ(on.tones, c.tones);
  EXPECT_EQ(on.elapsedMs - leadInMs(), c.notesMs);
}

TEST_P(SoundEffect, SwitchedOffIsSilentButTakesTheSameTime) {
  const EffectCase& c = GetParam();
  const Outcome off = playEffect(c.effect, false);
  EXPECT_TRUE(off.tones.empty());
  // Compares the full times with the lead-in included, so switching the sound off must not skip
  // the wait for the tick either.
  EXPECT_EQ(off.elapsedMs, playEffect(c.effect, true).elapsedMs);
  EXPECT_EQ(off.elapsedMs - leadInMs(), c.notesMs);
}

INSTANTIATE_TEST_SUITE_P(
    Sound, SoundEffect,
    ::testing::Values(
        EffectCase{
            1, {{300, kTickMs[3]}, {250, kTickMs[1]}, {200, kTickMs[3]}, {300, kTickMs[5]}}, 656},
        EffectCase{
            2, {{50, kTickMs[7]}, {70, kTickMs[4]}, {110, kTickMs[4]}, {50, kTickMs[8]}}, 1370},
        EffectCase{3, {{136, kTickMs[10]}}, 549},
        EffectCase{4, {{500, kTickMs[4]}, {400, kTickMs[6]}}, 602},
        EffectCase{5, {{680, 54}, {530, 54}, {680, 54}, {580, 54}}, 216},
        EffectCase{6, {{150, kTickMs[6]}}, 329}, EffectCase{7, {{350, kTickMs[6]}}, 329},
        EffectCase{8, {{550, kTickMs[6]}}, 329}, EffectCase{9, {{750, kTickMs[6]}}, 329},
        EffectCase{10, {{850, kTickMs[6]}}, 329},
        EffectCase{11, {{884, kTickMs[1]}, {702, kTickMs[1]}}, 108}),
    [](const ::testing::TestParamInfo<EffectCase>& test) {
      return "Effect" + std::to_string(test.param.effect);
    });

TEST(Sound, ProgramsErrorSoundTakesAboutThreeTicksAndTheChimeEleven) {
  const Outcome error = playEffect(11, false);
  EXPECT_TRUE(error.tones.empty());
  // These times include the lead-in of at most one tick, about 55 ms, on top of the notes' 108 ms
  // here and 549 ms for the chime.
  EXPECT_GE(error.elapsedMs, 110);
  EXPECT_LE(error.elapsedMs, 170);

  const Outcome chime = playEffect(3, false);
  EXPECT_GE(chime.elapsedMs, 550);
  EXPECT_LE(chime.elapsedMs, 610);
}

TEST(Sound, StartsOnTheNextTickEdge) {
  SoundRun run(false);
  // Line the machine up just past a tick edge: a whole tick is then left before the next.
  const uint32_t start = machineTicks(run.m);
  while (machineTicks(run.m) == start) pumpOnce(run.m, 1);
  // Read after the loop, so the time spent lining up isn't counted.
  const int64_t before = run.b.elapsedMs();
  PlaySound(run.tk, 11);
  const int64_t took = run.b.elapsedMs() - before;
  // 108 ms is the two notes; the remaining 50 to 56 ms is the wait of nearly a whole tick for the
  // next edge.
  EXPECT_GE(took, 108 + 50);
  EXPECT_LE(took, 108 + 56);
}

TEST(Sound, NumbersOutsideTheTableDoNothing) {
  for (const int effect : {0, -1, 12, 100}) {
    const Outcome none = playEffect(effect, true);
    // Zero means that not even the lead-in is waited for, unlike an empty list given to PlayNotes.
    EXPECT_EQ(none.elapsedMs, 0) << effect;
    EXPECT_TRUE(none.tones.empty()) << effect;
    EXPECT_TRUE(SoundEffectNotes(effect).empty()) << effect;
  }
}

struct NoteCase {
  std::string name;
  Note note;
  Tones tones;  // with the sound switch on
  int64_t ms;   // the note's time after the lead-in, either way
  friend void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.name; }
};

class SoundNote : public ::testing::TestWithParam<NoteCase> {};

TEST_P(SoundNote, DurationAndFrequencyDecideHowTheNoteSounds) {
  const NoteCase& c = GetParam();
  const Outcome on = playNotes({c.note}, true);
  const Outcome off = playNotes({c.note}, false);
  EXPECT_EQ(on.tones, c.tones);
  EXPECT_TRUE(off.tones.empty());
  EXPECT_EQ(on.elapsedMs - leadInMs(), c.ms);
  EXPECT_EQ(off.elapsedMs - leadInMs(), c.ms);
}

// A note below 19 Hz is dropped with its time, while a rest is silent but keeps its time, 164 ms
// for three ticks. Durations up to 19 are ticks, so 19 gives 1043 ms; the larger 25 and 40 are
// plain milliseconds, and 0 still takes one.
INSTANTIATE_TEST_SUITE_P(
    Sound, SoundNote,
    ::testing::Values(NoteCase{"FrequencyZeroIsLeftOut", {0, 5}, {}, 0},
                      NoteCase{"FrequencyBelow19IsLeftOut", {18, 5}, {}, 0},
                      NoteCase{"Frequency19Sounds", {19, 1}, {{19, 54}}, 54},
                      NoteCase{"RestIsSilent", {kRest, 3}, {}, 164},
                      NoteCase{"NineteenTicks", {440, 19}, {{440, 1043}}, 1043},
                      NoteCase{"LongerDurationsAreMilliseconds", {440, 40}, {{440, 40}}, 40},
                      NoteCase{"LongRestIsMilliseconds", {kRest, 25}, {}, 25},
                      NoteCase{"ZeroIsAMillisecond", {440, 0}, {{440, 1}}, 1}),
    [](const ::testing::TestParamInfo<NoteCase>& test) { return test.param.name; });

}  // namespace
}  // namespace sslog
