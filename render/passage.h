// The passage a checked record stands for: the notes of each voice, the
// first voice as entered and the others transposed to their start
// intervals, and why the passage ends where it does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/types.h"
#include "notation/legend.h"
#include "render/record_check.h"

namespace counterpoint::render {

struct PassageVoice {
  VoiceSource source;
  std::vector<int64_t> pitches;      // one per note of the passage
  std::optional<int64_t> nextPitch;  // the note after the passage, if the melody has one
  int64_t transposition;             // semitones the record adds to the melody as entered
  // What a legend tells (voice_names.h); empty without one.
  std::string name = {};               // "Chorale · Alto"
  std::string place = {};              // "m. 3 beat 2 → m. 7"
  std::vector<NotePlace> places = {};  // where the passage's notes stand in the score, as the legend tells
};

// A pair of voices whose step into the note after the passage breaks a rule.
struct ForbiddenNextStep {
  size_t firstVoice;
  size_t secondVoice;
  PairStep step;
  friend bool operator==(const ForbiddenNextStep&, const ForbiddenNextStep&) = default;
};

struct Passage {
  std::vector<PassageVoice> voices;
  int32_t length;
  // Empty when the passage ends because a melody runs out.
  UpToThree<ForbiddenNextStep> forbiddenNext;
  int64_t octaveShift = 0;  // whole octaves the passage was moved by to sound
};

// Pitches are the melodies' own numbers, read as the search reads them:
// every difference wraps to 32 bits, so a passage lies where its first
// voice's first note is.
Passage passageOf(const MelodyList& melodies, const CheckedRecord& record);

// The pairs of voices whose step into the note after the passage breaks a
// rule, as passageOf finds them.
UpToThree<ForbiddenNextStep> forbiddenNextOf(const MelodyList& melodies, const CheckedRecord& record);

}  // namespace counterpoint::render
