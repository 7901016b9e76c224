// Which of 64 consecutive interval codes a step with a given motion may not
// reach: the forbidden-step table turned into bitmasks, so that one lookup
// answers the step check for many start intervals at once.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/types.h"
#include "rules/step_check.h"
#include "search/start_lengths.h"

namespace counterpoint {

inline constexpr int windowWidth = 64;

// The lowest first code of a window that still reaches the ruled codes.
inline constexpr int32_t lowestWindowStart = lowestRuledInterval - (windowWidth - 1);
inline constexpr uint32_t windowStartCount = highestRuledInterval - lowestWindowStart + 1;

// forbiddenWindowTable[first - lowestWindowStart][motion + 1] has bit k set
// when the step (motion, first + k) is forbidden; the last row, for windows
// that miss the ruled codes, is 0.
inline constexpr std::array<std::array<uint64_t, 4>, windowStartCount + 1> forbiddenWindowTable = [] {
  std::array<std::array<uint64_t, 4>, windowStartCount + 1> table{};
  for (MotionCode motion = -1; motion <= 1; ++motion)
    for (uint32_t start = 0; start < windowStartCount; ++start)
      for (int k = 0; k < windowWidth; ++k)
        if (isForbiddenStep({motion, lowestWindowStart + static_cast<int32_t>(start) + k}))
          table[start][motion + 1] |= uint64_t{1} << k;
  return table;
}();

// Bit k set when (motion, first + k) is forbidden; first wraps like every
// code, and a window that misses the ruled codes forbids nothing.
inline uint64_t forbiddenWindow(MotionCode motion, IntervalCode first) {
  const uint32_t index = static_cast<uint32_t>(first) - static_cast<uint32_t>(lowestWindowStart);
  return forbiddenWindowTable[std::min(index, windowStartCount)][motion + 1];
}

// The start intervals from lowestStartInterval on as bits from 0 on.
inline constexpr uint32_t allStartIntervals = (1u << startIntervalCount) - 1;

// The start intervals whose first step, (0, code), passes.
inline constexpr uint32_t startIntervalsAllowedAtTheStart =
    ~static_cast<uint32_t>(forbiddenWindowTable[lowestStartInterval - lowestWindowStart][1]) & allStartIntervals;

}  // namespace counterpoint
