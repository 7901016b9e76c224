// Two melodies as one ordered pair is searched: the first voice as entered,
// the second transposed; the motion and the vertical offset of each pair of
// notes that sound together.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/motion.h"
#include "core/types.h"
#include "core/wrapping.h"

namespace counterpoint {

// The melodic step into note k (at least 1) of a melody: its pitch minus
// the pitch before it, wrapped.
inline int32_t stepInto(std::span<const Pitch> melody, size_t k) { return wrapSub(melody[k], melody[k - 1]); }

// The steps of a melody by note: 0 for its first note, then stepInto each
// later one; empty for an empty melody, which has no note to step into.
inline std::vector<int32_t> wrappedSteps(const Melody& melody) {
  std::vector<int32_t> steps(melody.size(), 0);
  for (size_t k = 1; k < melody.size(); ++k) steps[k] = stepInto(melody, k);
  return steps;
}

// A melody with its wrappedSteps.
struct SteppedMelody {
  std::span<const Pitch> pitches;
  std::span<const int32_t> steps;
};

struct VoicePair {
  SteppedMelody first, second;

  // The motion into note q of the first voice and note r of the second
  // (both at least 1).
  MotionCode motionInto(int64_t q, int64_t r) const { return motionOf(first.steps[q], second.steps[r]); }

  // The second voice's pitch minus the first's, before transposition; the
  // interval code of a note pair is the start interval plus the change of
  // this offset since the start.
  int32_t offset(int64_t q, int64_t r) const { return wrapSub(second.pitches[r], first.pitches[q]); }

  int64_t firstSize() const { return static_cast<int64_t>(first.pitches.size()); }
  int64_t secondSize() const { return static_cast<int64_t>(second.pitches.size()); }
};

}  // namespace counterpoint
