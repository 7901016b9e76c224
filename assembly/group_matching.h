// How the assembly finds, for an outer start pair (f, s, fs, ss), the inner
// start pairs of the group (f, fs) whose upper voices are listed, that is
// whose (secondMelody, secondStart) is also in the group (s, ss).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "assembly/two_part_store.h"

namespace counterpoint {

// An inner start pair whose upper voices are listed: its place in the
// upper group (whose key is the third voice), its start intervals and those
// of the upper pair.
struct GroupMatch {
  // Left unset: the lists of matches are sized before they are filled,
  // and each entry kept has been written.
  GroupMatch() {}
  GroupMatch(uint32_t place, IntervalMask inner, IntervalMask upperPair)
      : place(place), inner(inner), upperPair(upperPair) {}

  uint32_t place;
  IntervalMask inner;
  IntervalMask upperPair;
};

// Whether an inner start pair combines with the outer one at one of the
// outer start intervals (bit x of outerMask for interval x + 1): the upper
// pair's interval is y - x + 1, so inner interval y goes with outer
// interval x when bit y - x of the upper mask is set.
inline bool combines(uint32_t outerMask, IntervalMask inner, IntervalMask upperPair) {
  static_assert(lowestStartInterval == 1);
  bool any = false;
  for (uint32_t bits = outerMask; bits != 0; bits &= bits - 1)
    any |= (inner & (uint32_t{upperPair} << std::countr_zero(bits))) != 0;
  return any;
}

// One outer start pair: the first voice, the second, and the start
// intervals at which they are listed.
struct OuterStartPair {
  int32_t firstMelody, secondMelody, firstStart, secondStart;
  uint32_t intervals;
};

// Hands emit the three-part records of an outer start pair and its
// matches, in listing order: outer interval by outer interval, the matches
// in their order, each inner interval y that goes with outer interval x,
// where bit y - x of the upper mask is set (see combines). thirdOf(match)
// is the key of a match's third voice. Where emit takes it, the match a
// record came from goes with it: emit(record, match).
template <typename ThirdOf, typename Emit>
void emitCombinations(const OuterStartPair& outer, std::span<const GroupMatch> matches, ThirdOf&& thirdOf, Emit& emit) {
  for (uint32_t outerBits = outer.intervals; outerBits != 0; outerBits &= outerBits - 1) {
    const int shift = std::countr_zero(outerBits);
    for (const GroupMatch& match : matches) {
      uint32_t innerBits = match.inner & (uint32_t{match.upperPair} << shift);
      if (innerBits == 0) continue;
      const VoiceKey third = thirdOf(match);
      for (; innerBits != 0; innerBits &= innerBits - 1) {
        const ThreePartCounterpoint record{
            outer.firstMelody, outer.secondMelody, melodyOf(third),      outer.firstStart,
            outer.secondStart, startOf(third),     intervalOfBit(shift), intervalOfBit(std::countr_zero(innerBits))};
        if constexpr (std::is_invocable_v<Emit&, const ThreePartCounterpoint&, const GroupMatch&>) {
          emit(record, match);
        } else {
          emit(record);
        }
      }
    }
  }
}

// Asks for the parts of an upper group that a lookup reads first (its cells
// for the table, its keys for the merge, and its masks) to be brought into
// the cache.
inline void prefetchForLookup(const VoiceGroup& upper, bool byTable) {
  constexpr size_t line = 64;
  const auto ask = [](const void* data, size_t bytes) {
    const char* const begin = static_cast<const char*>(data);
    for (size_t offset = 0; offset < bytes; offset += line) __builtin_prefetch(begin + offset);
  };
  if (byTable) {
    ask(upper.cells.data(), upper.cells.size_bytes());
  } else {
    ask(upper.keys.data(), upper.keys.size_bytes());
  }
  ask(upper.masks.data(), upper.masks.size_bytes());
}

// The keys the two groups share that combine at one of the outer
// intervals, in key order, by a merge without branches.
void mergeGroups(const VoiceGroup& inner, const VoiceGroup& upper, uint32_t outerMask,
                 std::vector<GroupMatch>& matches);

// The groups of one first melody as rows by first start, one entry per
// cell: the start intervals the group holds there, 0 where it holds none;
// and, where the store keeps tags, the entry's place in its group. Each
// entry of an upper group is looked up on its own, independently of the
// others.
class GroupTable {
 public:
  // Whether the store has cells and the table for a first melody costs at
  // most half of what the store holds, or a mebibyte; where more than two
  // tables are in use at once, all of them together at most what the store
  // holds.
  static bool affordable(const TwoPartStore& store, int32_t firstMelody, int tablesAtOnce = 1);

  // The place in group(firstMelody, firstStart) of the entry the table
  // holds at a cell, where the store keeps tags: how many entries the row
  // holds before the cell.
  size_t entryAt(int32_t firstStart, uint32_t cell) const {
    const Held& held = held_[static_cast<size_t>(firstStart) * rowWords_ + cell / cellsPerWord];
    return held.before + bitsSet(held.cells & ((uint64_t{1} << (cell % cellsPerWord)) - 1));
  }

  // Asks for the entry at a cell to be brought into the cache.
  void prefetchEntry(int32_t firstStart, uint32_t cell) const {
    __builtin_prefetch(&held_[static_cast<size_t>(firstStart) * rowWords_ + cell / cellsPerWord]);
  }

  // Fills the rows of a first melody, emptying those of the last fill.
  void fill(const TwoPartStore& store, int32_t firstMelody);
  void release();

  // The keys of upper that group(firstMelody, firstStart) also holds and
  // that combine at one of the outer intervals, in key order.
  void match(int32_t firstStart, const VoiceGroup& upper, uint32_t outerMask, std::vector<GroupMatch>& matches) const;

 private:
  void empty();

  const TwoPartStore* store_ = nullptr;
  int32_t firstMelody_ = -1;
  size_t rowCells_ = 0;
  // Where the store keeps tags: for every 64 cells of a row, the cells
  // that hold an entry and how many the row holds before them.
  static constexpr uint32_t cellsPerWord = 64;

  struct Held {
    uint64_t cells;
    uint32_t before;
  };

  std::vector<IntervalMask> masks_;      // 0 outside the rows of firstMelody_
  size_t rowWords_ = 0;                  // Held words a row
  std::vector<Held> held_;               // the rows of firstMelody_, where the store keeps tags
  mutable std::vector<uint32_t> found_;  // match's scratch
};

}  // namespace counterpoint
