#include "toolkit/sound.h"

#include <array>
#include <cstdint>

namespace sslog {
namespace {

constexpr std::array<Note, 4> kEffect1{{{300, 3}, {250, 1}, {200, 3}, {300, 5}}};
constexpr std::array<Note, 5> kEffect2{{{50, 7}, {kRest, 2}, {70, 4}, {110, 4}, {50, 8}}};
constexpr std::array<Note, 1> kEffect3{{{136, 10}}};
constexpr std::array<Note, 3> kEffect4{{{500, 4}, {kRest, 1}, {400, 6}}};
constexpr std::array<Note, 4> kEffect5{{{680, 1}, {530, 1}, {680, 1}, {580, 1}}};
constexpr std::array<Note, 1> kEffect6{{{150, 6}}};
constexpr std::array<Note, 1> kEffect7{{{350, 6}}};
constexpr std::array<Note, 1> kEffect8{{{550, 6}}};
constexpr std::array<Note, 1> kEffect9{{{750, 6}}};
constexpr std::array<Note, 1> kEffect10{{{850, 6}}};
constexpr std::array<Note, 2> kEffect11{{{884, 1}, {702, 1}}};

constexpr std::array<std::span<const Note>, 11> kEffects{kEffect1, kEffect2,  kEffect3, kEffect4,
                                                         kEffect5, kEffect6,  kEffect7, kEffect8,
                                                         kEffect9, kEffect10, kEffect11};

// Below this the speaker's timer divisor would not fit in 16 bits.
constexpr int kLowestFrequency = 19;
// Longer durations were loop counts of a calibrated delay, which come out as milliseconds.
constexpr int kLongestTickDuration = 19;

int64_t ticksToMs(int ticks) { return static_cast<int64_t>(ticks * 1000.0 / kTicksPerSecond); }

int64_t durationMs(int duration) {
  if (duration <= 0) return 1;
  if (duration <= kLongestTickDuration) return ticksToMs(duration);
  return duration;
}

// Starts the notes on a tick edge, so that the first one lasts as long as the others.
void waitForNextTick(Machine& m) {
  const uint32_t start = machineTicks(m);
  while (machineTicks(m) == start) pumpOnce(m, 1);
}

void playNote(Toolkit& tk, const Note& note) {
  Machine& m = *tk.machine;
  if (note.frequency < kLowestFrequency) return;
  const bool audible = tk.soundOn && note.frequency != kRest;
  if (audible && note.duration >= 1 && note.duration <= kLongestTickDuration) {
    speakerTone(m, note.frequency, note.duration);
    return;
  }
  const int64_t ms = durationMs(note.duration);
  if (audible) m.backend->tone(m, note.frequency, ms);
  // Silent or not, the note takes its time: the program's pace does not hang on the switch.
  pauseMs(m, ms, false);
}

}  // namespace

std::span<const Note> SoundEffectNotes(int effect) {
  if (effect < kFirstSoundEffect || effect > kLastSoundEffect) return {};
  return kEffects[static_cast<size_t>(effect - kFirstSoundEffect)];
}

void PlayNotes(Toolkit& tk, std::span<const Note> notes) {
  waitForNextTick(*tk.machine);
  for (const Note& note : notes) playNote(tk, note);
}

void PlaySound(Toolkit& tk, int effect) {
  const std::span<const Note> notes = SoundEffectNotes(effect);
  if (notes.empty()) return;
  PlayNotes(tk, notes);
}

}  // namespace sslog
