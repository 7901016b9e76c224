// The three-part records of a slice of first melodies from a store that
// holds only the slice's own two-part results: an upper pair, whose first
// voice may be any melody, is measured from the melodies (upper_pair_check.h)
// instead of looked up, so that a slice needs neither the other slices'
// results nor the memory they take.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "assembly/group_matching.h"
#include "assembly/two_part_store.h"
#include "assembly/upper_pair_check.h"
#include "core/first_melodies.h"
#include "core/types.h"

namespace counterpoint {

// Calls emit(ThreePartCounterpoint) for the records assembleThreePart
// finds for the first melodies of firsts, in the same order; the store
// holds the two-part results of at least those first melodies.
template <typename Emit>
void assembleThreePartMeasuringUpperPairs(const TwoPartStore& store, UpperPairCheck& check, FirstMelodyRange firsts,
                                          Emit&& emit) {
  std::vector<UpperPairCheck::Candidate> candidates;
  std::vector<GroupMatch> matches;
  for (int32_t first = std::max(firsts.begin, 0); first < std::min(firsts.end, store.firstMelodyCount()); ++first)
    store.forEachInSearchOrder(first, [&](int32_t second, int32_t firstStart, size_t outer) {
      // Every entry of the outer pair's group is an inner candidate; its
      // upper pair is wanted at the intervals that would combine.
      const VoiceGroup group = store.group(first, firstStart);
      const uint32_t outerMask = group.masks[outer];
      candidates.clear();
      for (size_t k = 0; k < group.keys.size(); ++k) {
        uint32_t wanted = 0;
        for (uint32_t bits = outerMask; bits != 0; bits &= bits - 1) wanted |= group.masks[k] >> std::countr_zero(bits);
        if (wanted != 0)
          candidates.push_back({group.keys[k], static_cast<IntervalMask>(wanted), static_cast<uint32_t>(k)});
      }
      check.keepListed(group.keys[outer], candidates);
      matches.clear();
      for (const UpperPairCheck::Candidate& listed : candidates)
        matches.push_back({listed.place, group.masks[listed.place], listed.intervals});
      emitCombinations(
          {first, second, firstStart, startOf(group.keys[outer]), outerMask}, matches,
          [&](const GroupMatch& match) { return group.keys[match.place]; }, emit);
    });
}

}  // namespace counterpoint
