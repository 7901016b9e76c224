// How the assembly finds, for an outer start pair (f, s, fs, ss), the inner
// start pairs of the group (f, fs) whose upper voices are listed, that is
// whose (secondMelody, secondStart) is also in the group (s, ss).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "assembly/two_part_store.h"

namespace counterpoint {

// An inner start pair whose upper voices are listed: its place in the
// upper group (whose key is the third voice), its start intervals and those
// of the upper pair. The key is read only for the few that combine.
struct GroupMatch {
  uint32_t place;
  IntervalMask inner;
  IntervalMask upperPair;
};

// The keys the two groups share, in key order, by a merge without branches.
void mergeGroups(const VoiceGroup& inner, const VoiceGroup& upper, std::vector<GroupMatch>& matches);

// The groups of one first melody as rows of bits by first start, one bit
// per key, whether the group holds it, and for every word of bits the
// number of keys before it: each entry of an upper group is looked up on
// its own, independently of the others, and a key the group holds finds
// its place in the group, and so its start intervals, by counting bits.
class GroupTable {
 public:
  // Whether the store has cells and the table for a first melody costs at
  // most half of what the store holds, or a mebibyte.
  static bool affordable(const TwoPartStore& store, int32_t firstMelody);

  void fill(const TwoPartStore& store, int32_t firstMelody);
  void release();

  // The keys of upper that inner, group(firstMelody, firstStart), also
  // holds, in key order.
  void match(int32_t firstStart, const VoiceGroup& inner, const VoiceGroup& upper,
             std::vector<GroupMatch>& matches) const;

 private:
  size_t rowWords_ = 0;
  std::vector<uint64_t> held_;
  std::vector<uint32_t> keysBefore_;
  mutable std::vector<uint32_t> found_;  // match's scratch
};

}  // namespace counterpoint
