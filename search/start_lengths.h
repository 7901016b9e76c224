// The admissible lengths of one start pair at each start interval, the
// unit in which the search measures.
#pragma once

#include <array>
#include <cstdint>

#include "core/types.h"

namespace counterpoint {

inline constexpr int startIntervalCount = highestStartInterval - lowestStartInterval + 1;

// lengths[c - lowestStartInterval] is the number of leading admissible
// steps with start interval c.
using StartLengths = std::array<int32_t, startIntervalCount>;

}  // namespace counterpoint
