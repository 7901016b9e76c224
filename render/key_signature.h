// The key a passage is written in and how its notes are spelled in it.
//
// The key is inferred from the notes of all the passage's voices as their
// melodies were entered (each voice less its transposition), so that voices
// of one piece share their piece's key: of the 24
// major and minor keys, from five flats to six sharps, the one whose scale
// holds most of the notes (a minor scale holds its natural form and the
// raised seventh, the leading tone); of keys that hold equally many, the
// one whose tonic and dominant weigh most (twice the notes on the tonic and
// once those on the dominant); then the one with fewer sharps or flats;
// then the major key. That is the first voice's key; every other voice is
// written in it moved by the voice's transposition (a voice transposed up
// a minor second from F major is in F sharp major).
//
// A note of the key's scale is spelled as the scale spells it (in F major
// B flat, in D minor the leading tone C sharp); any other note on a white
// key as that key; a black key with sharps in C and the sharp keys and
// with flats in the flat keys.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "render/passage.h"
#include "render/pitch_names.h"

namespace counterpoint::render {

struct Key {
  int fifths;  // sharps (positive) or flats (negative) in the signature
  bool minor;
  friend bool operator==(const Key&, const Key&) = default;
};

inline constexpr int fewestFifths = -5;  // D flat major, B flat minor
inline constexpr int mostFifths = 6;     // F sharp major, D sharp minor
inline constexpr Key cMajor = {0, false};

// Every key the inference can choose, majors from the most flats, then
// minors the same way; a key's place in it is keyIndex.
std::vector<Key> allKeys();
size_t keyIndex(Key key);

// How many notes of each pitch class have been counted, and the key they
// are in, as above; C major for none.
class PitchClassCounts {
 public:
  void add(int64_t pitch) { ++counts_[static_cast<size_t>(pitchClassOf(pitch))]; }
  void addOfClass(int pitchClass, int count) { counts_[static_cast<size_t>(pitchClass)] += count; }
  Key key() const;

 private:
  std::array<int, semitonesPerOctave> counts_{};
};

// The key of the pitches (MIDI note numbers), as above; C major for none.
Key keyOfPitches(const std::vector<int64_t>& pitches);

// The key moved by the semitones.
Key transposedKey(Key key, int64_t semitones);

// The key of the notes of every voice of the passage (not the notes after
// it) as entered: the first voice's key.
Key passageKey(const Passage& passage);

// The key of one voice: the passage's key moved by the voice's transposition.
Key voiceKey(const Passage& passage, size_t voice);

// The alteration the key's signature gives a letter: in F major -1 for B.
int signatureAlteration(char step, Key key);

// The note spelled in the key.
SpelledPitch spelledInKey(int midiNote, Key key);

// "Bb4", "C#4", "F4": the note's name in the key.
std::string noteNameInKey(int midiNote, Key key);

}  // namespace counterpoint::render
