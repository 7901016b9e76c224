// The search and the assembly written exactly as their algorithms read,
// with no shortcut: every alignment built as a step sequence from melodic
// steps and interval course and counted by the step check, every key looked
// up by a scan. Slow, and the yardstick the program is checked against.
// It forms the melodic steps, the motion of two steps and the range of
// start intervals (1 to 13) on its own, deliberately apart from the
// program's named versions in core/, so that a fault there cannot hide here.
#pragma once

#include <cstdint>
#include <vector>

#include "core/types.h"

namespace counterpoint::oracle {

int32_t alignmentLength(const Melody& first, const Melody& second, int64_t firstStart, int64_t secondStart,
                        IntervalCode startInterval);

std::vector<TwoPartCounterpoint> findTwoPartCounterpoints(const MelodyList& melodies, int32_t minLength);

std::vector<ThreePartCounterpoint> assembleThreePart(const std::vector<TwoPartCounterpoint>& records);

}  // namespace counterpoint::oracle
