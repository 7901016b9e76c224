// The admissible length of every start interval of one start pair,
// measured in one pass over the notes; for start pairs that may lie past
// the end of a melody.
#pragma once

#include <cstdint>

#include "search/start_lengths.h"
#include "search/voice_pair.h"

namespace counterpoint {

// Starts at or past the end of a melody leave no notes and give 1 or 0 by
// the start interval alone.
StartLengths measureStartPair(const VoicePair& voices, int64_t firstStart, int64_t secondStart);

}  // namespace counterpoint
