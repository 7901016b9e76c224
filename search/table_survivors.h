// The start pairs a StartTable lets through, for a group of first melodies
// at a time against every melody laid out (the table built in one part or
// in several in turn), handed out pair of melodies by pair of melodies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "search/start_grid.h"
#include "search/start_table.h"
#include "search/voice_pair.h"

namespace counterpoint {

class TableSurvivors {
 public:
  // Forgets what was collected; melodies are numbered below melodyCount.
  void clear(size_t melodyCount);

  // Adds the start pairs of each melody of firstMelodies (each suits the
  // table, as its voices[m]) against every start the table lays out at
  // which some start interval passes the table's steps; a melody against
  // itself only at different starts. firstMelodies is the same on every
  // call until the next clear, and no melody is laid out twice.
  void collect(const StartTable& table, std::span<const SteppedMelody> voices, std::span<const int32_t> firstMelodies);

  // After the last collect: the start pairs of firstMelodies[k] against
  // secondMelody, those of each diagonal in ascending order. Asked for k in
  // ascending order and, for each k, for second melodies in ascending
  // order.
  std::span<const MarkedStart> of(size_t k, int32_t secondMelody);

 private:
  struct Item {
    int32_t secondMelody;
    MarkedStart start;
  };
  struct BlockRange {
    size_t first, last;  // blocks, counted over all collects
  };

  size_t firstMelodyCount_ = 0, blocks_ = 0;
  // Block by block, first melody by first melody, by second melody, first
  // start and second start; the items of block b and first melody k begin
  // at runBegin_[b * firstMelodyCount_ + k].
  std::vector<Item> items_, run_;
  std::vector<uint8_t> runPlaces_;  // of the items of run_ in their block
  std::vector<size_t> runBegin_;
  std::vector<BlockRange> blocksOf_;  // by second melody
  size_t cursorMelody_ = SIZE_MAX;
  std::vector<size_t> cursors_;  // by block, into the items of cursorMelody_
  std::vector<uint32_t> counts_;
  std::vector<MarkedStart> marks_;
  std::vector<FirstStartSlices> slices_;
  std::vector<uint32_t> keyMelody_;
  std::vector<int32_t> keyStart_;
};

}  // namespace counterpoint
