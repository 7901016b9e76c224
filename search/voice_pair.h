// Two melodies as one ordered pair is searched: the first voice as entered,
// the second transposed; the motion and the vertical offset of each pair of
// notes that sound together.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/types.h"
#include "core/wrapping.h"

namespace counterpoint {

// A melody with its steps: steps[k] is pitches[k] - pitches[k - 1],
// wrapped, for k at least 1.
struct SteppedMelody {
  std::span<const Pitch> pitches;
  std::span<const int32_t> steps;
};

// The wrapped steps of a melody, 0 first.
inline std::vector<int32_t> wrappedSteps(const Melody& melody) {
  std::vector<int32_t> steps(melody.size(), 0);
  for (size_t k = 1; k < melody.size(); ++k) steps[k] = wrapSub(melody[k], melody[k - 1]);
  return steps;
}

struct VoicePair {
  SteppedMelody first, second;

  // The sign of the wrapped product of both voices' steps into notes q of
  // the first and r of the second (both at least 1).
  MotionCode motionInto(int64_t q, int64_t r) const {
    const int32_t product = wrapMul(first.steps[q], second.steps[r]);
    return (product > 0) - (product < 0);
  }

  // The second voice's pitch minus the first's, before transposition; the
  // interval code of a note pair is the start interval plus the change of
  // this offset since the start.
  int32_t offset(int64_t q, int64_t r) const { return wrapSub(second.pitches[r], first.pitches[q]); }

  int64_t firstSize() const { return static_cast<int64_t>(first.pitches.size()); }
  int64_t secondSize() const { return static_cast<int64_t>(second.pitches.size()); }
};

}  // namespace counterpoint
