// How pitches and intervals are named in the picture and the score: MIDI
// note numbers spelled with sharps (60 is C4, 61 is C#4), intervals by
// quality and number (P5, m3, M10) with a leading "-" when the upper voice
// lies below, or in words.
#pragma once

#include <cstdint>
#include <string>

namespace counterpoint::render {

// A pitch as a score spells it: letter, alteration (0 or 1) and octave.
struct SpelledPitch {
  char step;
  int alter;
  int octave;
};

SpelledPitch spelledPitch(int midiNote);

// "C4", "F#3".
std::string noteName(int midiNote);

// "P1" for a unison, "m2", "M2", ..., "A4", "P5", ..., "P8", "m9", "P15".
std::string intervalName(int64_t semitones);

// The interval as a musician says it, with its article: "a unison", "a
// major third", "an augmented fourth (tritone)", "an octave", "a minor
// tenth", "two octaves and a perfect fifth", "a major third below".
std::string intervalWords(int64_t semitones);

}  // namespace counterpoint::render
