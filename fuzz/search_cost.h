// How many alignments the search measures for a melody list, so that a
// harness can skip inputs whose search would take long.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/types.h"
#include "core/wrapping.h"

namespace counterpoint::fuzz {

// Start positions run up to the number of notes minus minLength, wrapped
// like every difference; every pair of starts is tried at every start
// interval.
// Counts beyond any a harness would try come out as the largest number.
inline int64_t alignmentCount(const MelodyList& melodies, int32_t minLength) {
  int64_t starts = 0;
  for (const Melody& melody : melodies)
    starts += std::max<int64_t>(0, int64_t{wrapSub(static_cast<int32_t>(melody.size()), minLength)} + 1);
  if (starts > (int64_t{1} << 24)) return std::numeric_limits<int64_t>::max();
  return starts * starts * (highestStartInterval - lowestStartInterval + 1);
}

}  // namespace counterpoint::fuzz
