// How the assembly finds, for an outer start pair (f, s, fs, ss), the inner
// start pairs of the group (f, fs) whose upper voices are listed, that is
// whose (secondMelody, secondStart) is also in the group (s, ss).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "assembly/two_part_store.h"

namespace counterpoint {

// An inner start pair whose upper voices are listed: its key, its start
// intervals and those of the upper pair.
struct GroupMatch {
  VoiceKey third;
  IntervalMask inner;
  IntervalMask upperPair;
};

// The keys the two groups share, in key order, by a merge without branches.
void mergeGroups(const VoiceGroup& inner, const VoiceGroup& upper, std::vector<GroupMatch>& matches);

// The start intervals of the groups of one first melody by first start and
// key, so that each entry of an upper group is looked up on its own,
// independently of the others.
class GroupTable {
 public:
  // Whether the store has cells and the table for a first melody costs at
  // most half of what the store holds, or a mebibyte.
  static bool affordable(const TwoPartStore& store, int32_t firstMelody);

  void fill(const TwoPartStore& store, int32_t firstMelody);
  void release();

  // The keys of upper that group(firstMelody, firstStart) also holds, in
  // key order.
  void match(int32_t firstStart, const VoiceGroup& upper, std::vector<GroupMatch>& matches) const;

 private:
  size_t starts_ = 0, row_ = 0;
  std::vector<IntervalMask> cells_;
  mutable std::vector<IntervalMask> inner_;  // match's scratch
  mutable std::vector<uint32_t> found_;
};

}  // namespace counterpoint
