// How pitches and intervals are named in the picture and the score: a
// spelled note by letter, sharps or flats and octave (C4 is middle C,
// MIDI 60; key_signature.h spells MIDI notes in a key), intervals by
// quality and number (P5, m3, M10) with a leading "-" when the upper voice
// lies below, or in words.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/types.h"

namespace counterpoint::render {

// A pitch's class, 0 (C) to 11 (B), for any pitch however low.
constexpr int pitchClassOf(int64_t pitch) {
  const int remainder = static_cast<int>(pitch % semitonesPerOctave);
  return remainder < 0 ? remainder + semitonesPerOctave : remainder;
}

// The letters of the notes and the pitch class each names unaltered.
inline constexpr std::string_view noteLetters = "CDEFGAB";
inline constexpr int letterPitchClasses[] = {0, 2, 4, 5, 7, 9, 11};

// A pitch as a score spells it: letter, alteration (-2 to 2 semitones) and octave.
struct SpelledPitch {
  char step;
  int alter;
  int octave;
};

// The spelling a score gives a note, "Bb4", "F#3", "C4" (a letter, sharps
// or flats, an octave), moved by whole octaves to sound as midiNote;
// nothing when `written` is no such name or names another pitch.
std::optional<SpelledPitch> writtenSpelling(std::string_view written, int midiNote);

// "C4", "F#3", "Bb2".
std::string spelledName(const SpelledPitch& pitch);

// "P1" for a unison, "m2", "M2", ..., "A4", "P5", ..., "P8", "m9", "P15".
std::string intervalName(int64_t semitones);

// The interval as a musician says it, with its article: "a unison", "a
// major third", "an augmented fourth (tritone)", "an octave", "a minor
// tenth", "two octaves and a perfect fifth", "a major third below".
std::string intervalWords(int64_t semitones);

// A transposition by the interval, in the same words: "up a major tenth",
// "down a perfect fifth", "at the unison".
std::string transpositionWords(int64_t semitones);

}  // namespace counterpoint::render
