// The start pairs a StartTable lets through, for a group of first melodies
// at a time against every melody laid out in it, handed out pair of
// melodies by pair of melodies.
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
  // The start pairs of each melody of firstMelodies (each laid out in
  // table, as its voices[m]) against every start of the table at which
  // some start interval passes the table's steps; a melody against itself
  // only at different starts.
  void collect(const StartTable& table, std::span<const SteppedMelody> voices, std::span<const int32_t> firstMelodies);

  // The start pairs of firstMelodies[k] against secondMelody, the starts
  // of each diagonal in ascending order. Asked for k in ascending order
  // and, for each k, for second melodies in the table's order.
  std::span<const MarkedStart> of(size_t k, int32_t secondMelody);

 private:
  struct Item {
    uint32_t t;  // the second-voice start in the table
    int32_t firstStart;
    uint32_t intervals;
  };

  // Sorts the items of first melody k of each block by the place of their
  // second melody in the block, keeping their order otherwise.
  void sortByMelody(size_t k);

  const StartTable* table_ = nullptr;
  size_t firstMelodyCount_ = 0;
  // Block by block, first melody by first melody, by first start and t.
  std::vector<Item> items_;
  std::vector<size_t> runBegin_;  // of block b and first melody k, at b * firstMelodyCount_ + k
  std::vector<Item> sorted_;      // the runs of the melody being handed out
  std::vector<size_t> sortedRunBegin_, cursors_;  // by block
  size_t sortedMelody_ = SIZE_MAX;
  std::vector<MarkedStart> marks_;
  std::vector<FirstStartKeys> keys_;
  std::vector<int32_t> keyMelody_, keyStart_;
};

}  // namespace counterpoint
