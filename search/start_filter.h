// The cheap test that rules out most start pairs before any is measured:
// along each diagonal (fixed difference of the two starts), which start
// intervals survive the first minLength - 1 steps after the start.
#pragma once

#include <cstdint>
#include <vector>

#include "search/start_grid.h"
#include "search/voice_pair.h"

namespace counterpoint {

class StartFilter {
 public:
  // Marks in grid every start pair of its rows, against second-voice starts
  // 0 to lastSecondStart, at which some start interval reaches minLength:
  // passes its first step and the minLength - 1 steps after it (minLength
  // at least 2, all starts at least minLength notes before the ends). May
  // mark more; never fewer. With skipEqualStarts the pairs of equal starts
  // are left out.
  void markSurvivors(const VoicePair& voices, int32_t minLength, int64_t lastSecondStart, bool skipEqualStarts,
                     StartGrid& grid);

 private:
  void markSegment(const VoicePair& voices, int32_t minLength, int64_t diagonal, int64_t diagonalBegin,
                   int64_t begin, int64_t end, int32_t lowest, int32_t highest, StartGrid& grid);

  std::vector<int32_t> startOffsets_;  // of the diagonal's starts, from diagonalBegin on
  std::vector<uint64_t> prefix_, suffix_;
};

}  // namespace counterpoint
