#pragma once
// The program's sound effects: short runs of notes on the speaker, timed by the BIOS timer.
#include <span>

#include "toolkit/toolkit.h"

namespace sslog {

struct Note {
  int frequency;  // Hz; below 19 the note is left out, kRest is silence
  int duration;   // 1..19 timer ticks; above that milliseconds; 0 about a millisecond
};

constexpr int kRest = 32000;
constexpr int kFirstSoundEffect = 1;
constexpr int kLastSoundEffect = 11;

// The notes of an effect; empty for a number that is no effect.
std::span<const Note> SoundEffectNotes(int effect);

// Plays the notes from the next timer tick on. While the sound switch is off each note
// still takes its time, silently.
void PlayNotes(Toolkit& tk, std::span<const Note> notes);

// Plays effect 1..11; any other number does nothing.
void PlaySound(Toolkit& tk, int effect);

}  // namespace sslog
