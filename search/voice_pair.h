// Two melodies as one ordered pair is searched: the first voice as entered,
// the second transposed; the motion and the vertical offset of each pair of
// notes that sound together.
#pragma once

#include <cstdint>
#include <span>

#include "core/types.h"
#include "core/wrapping.h"

namespace counterpoint {

struct VoicePair {
  std::span<const Pitch> first, second;

  // The sign of the wrapped product of both voices' steps into notes q of
  // the first and r of the second (both at least 1).
  MotionCode motionInto(int64_t q, int64_t r) const {
    const int32_t product =
        wrapMul(wrapSub(first[q], first[q - 1]), wrapSub(second[r], second[r - 1]));
    return (product > 0) - (product < 0);
  }

  // The second voice's pitch minus the first's, before transposition; the
  // interval code of a note pair is the start interval plus the change of
  // this offset since the start.
  int32_t offset(int64_t q, int64_t r) const { return wrapSub(second[r], first[q]); }
};

}  // namespace counterpoint
