// The admissible lengths of every start interval of many start pairs on
// one diagonal (fixed difference of the two starts), found in one walk
// along it: the cost is the notes walked plus the alignments measured,
// not the notes each alignment spans.
//
// An alignment's interval code at a later note is its level (start
// interval minus the start's offset, the second voice's pitch minus the
// first's) plus that note's offset. Alignments of one diagonal on the same
// level therefore meet the same forbidden steps: the walk keeps the open
// alignments in lists by level, and a forbidden step ends a whole list.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "search/start_grid.h"
#include "search/start_lengths.h"
#include "search/voice_pair.h"

namespace counterpoint {

class DiagonalWalk {
 public:
  // starts: start pairs of one diagonal in ascending order, each with at
  // least one note left in both voices. Sets lengths[slots[k]][c -
  // lowestStartInterval] to the number of leading admissible steps of
  // starts[k] with start interval c, for the start intervals of
  // starts[k].intervals, and to 0 for the others. The first knownSteps
  // steps after each start are known to pass for its start intervals.
  void measure(const VoicePair& voices, std::span<const MarkedStart> starts, std::span<const uint32_t> slots,
               std::span<StartLengths> lengths, int32_t knownSteps = 0);

 private:
  // An open alignment: a start and a start interval.
  struct Node {
    int32_t start;
    uint32_t slot;
    int32_t interval;
    int32_t next;  // the next node on the same level, or -1
  };

  // The 64 levels that share all but their lowest six bits, id.
  struct Block {
    uint32_t id;
    uint64_t open;                  // levels with open alignments
    std::array<int32_t, 64> heads;  // the first node of each open level
  };

  // Measures the start intervals of start on their own from note on, up
  // to the note stop or the end of the diagonal, whichever comes first,
  // writing the lengths of those that end there; returns those still open
  // at stop, note left at stop.
  static uint32_t measureAlone(const VoicePair& voices, MarkedStart start, int64_t stop, int64_t& note,
                               StartLengths& lengths);
  // Lists the start intervals alive of start by level.
  void open(const VoicePair& voices, int64_t diagonal, MarkedStart start, uint32_t slot, uint32_t alive);
  void endForbidden(const VoicePair& voices, int64_t diagonal, int64_t note, std::span<StartLengths> lengths);
  // Ends the alignments of the levels ended of block number b (an index
  // into blocks_) at note; drops the block when none is left open.
  void endLevels(size_t b, uint64_t ended, int64_t note, std::span<StartLengths> lengths);
  void endAll(int64_t note, std::span<StartLengths> lengths);

  // The index into blocks_ of the block id, or -1 when it is not open.
  int64_t find(uint32_t id) const;
  size_t findOrCreate(uint32_t id);
  void setIndex(uint32_t id, int32_t index);
  void remove(size_t b);

  std::vector<Node> nodes_;
  std::vector<Block> blocks_;  // the open blocks
  // With many open blocks, an open-addressed table of them: id + 1 (0 for
  // a free entry) and the index into blocks_.
  std::vector<uint32_t> tableIds_;
  std::vector<int32_t> tableIndices_;
  int tableBits_ = 0;
};

}  // namespace counterpoint
