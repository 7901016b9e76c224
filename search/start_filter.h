// The cheap test that rules out most start pairs before any is measured:
// along each diagonal (fixed difference of the two starts), which start
// intervals survive the first minLength - 1 steps after the start.
#pragma once

#include <cstdint>
#include <vector>

#include "search/lane_columns.h"
#include "search/start_grid.h"
#include "search/voice_pair.h"

namespace counterpoint {

class StartFilter {
 public:
  // Marks in grid, diagonal by diagonal and along each in ascending order,
  // every start pair of its rows, against second-voice starts 0 to
  // lastSecondStart, at which some start interval reaches minLength:
  // passes its first step and the minLength - 1 steps after it (minLength
  // at least 2, all starts at least minLength notes before the ends). May
  // mark more; never fewer. With skipEqualStarts the pairs of equal starts
  // are left out.
  void markSurvivors(const VoicePair& voices, int32_t minLength, int64_t lastSecondStart, bool skipEqualStarts,
                     StartGrid& grid);

 private:
  // The starts of one diagonal whose offsets (second voice's pitch minus
  // the first's at the start) lie close enough together for one window of
  // lanes.
  struct Segment {
    int64_t diagonal;                     // firstStart - secondStart
    int64_t begin, end;                   // first-voice starts [begin, end)
    int32_t lowestOffset, highestOffset;  // of these starts
    const int32_t* offsets;               // offsets[s] belongs to start begin + s
  };

  void markSegment(const VoicePair& voices, int32_t minLength, const Segment& segment, StartGrid& grid);

  // markSurvivors for short windows over the whole band at once; false,
  // having marked nothing, when the band does not suit.
  bool markByColumns(const VoicePair& voices, int32_t minLength, int64_t lastSecondStart, bool skipEqualStarts,
                     StartGrid& grid);

  std::vector<int32_t> startOffsets_;  // of the starts of one diagonal
  std::vector<uint64_t> prefix_, suffix_;
  std::vector<uint64_t> lanes_;  // of every note pair of a band
  LaneColumns columns_;
  std::vector<const uint64_t*> columnSources_;
  std::vector<int64_t> rowShifts_, columnShifts_;
  std::vector<uint32_t> intervals_;
  std::vector<MarkedStart> survivors_;
};

}  // namespace counterpoint
