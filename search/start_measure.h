// The admissible length of all thirteen start intervals of one start pair,
// measured in one pass over the notes.
#pragma once

#include <array>
#include <cstdint>

#include "search/voice_pair.h"

namespace counterpoint {

// lengths[c - 1] is the number of leading admissible steps with start
// interval c. Starts at or past the end of a melody leave no notes and give
// 1 or 0 by the start interval alone.
std::array<int32_t, 13> measureStartPair(const VoicePair& voices, int64_t firstStart, int64_t secondStart);

}  // namespace counterpoint
