// Three voices from two-voice results: two results that share their first
// voice combine when their upper voices, at the interval that follows from
// the two results, are themselves a listed pair.
//
// For an outer start pair (f, s, fs, ss) the inner candidates are the group
// of the first voice (f, fs), and the listed pairs the upper voices must
// match are the group of (s, ss): one merge of the two groups, sorted alike,
// finds every inner start pair whose upper voices are listed, and the masks
// of start intervals answer whether the upper pair is listed at the
// interval that follows for all outer and inner intervals at once.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/types.h"
#include "assembly/group_matching.h"
#include "assembly/two_part_store.h"

namespace counterpoint {

// How the inner start pairs of an outer one are found: by the table when it
// is affordable (the program's choice), or always one way (for tests; the
// table only when the store has cells).
enum class GroupLookup { cheapest, byTable, byMerge };

// Calls emit(ThreePartCounterpoint) for each outer record x and inner
// record y of the stored results, in that order, that share first melody
// and first start and whose upper voices form a stored pair.
template <typename Emit>
void assembleThreePart(const TwoPartStore& store, Emit&& emit, GroupLookup lookup = GroupLookup::cheapest) {
  std::vector<GroupMatch> matches;
  GroupTable table;
  for (int32_t first = 0; first < store.firstMelodyCount(); ++first) {
    if (store.firstStartCount(first) <= 0) continue;
    const bool tabled = lookup == GroupLookup::cheapest ? GroupTable::affordable(store, first)
                                                        : lookup == GroupLookup::byTable && store.hasCells();
    if (tabled) table.fill(store, first);
    store.forEachInSearchOrder(first, [&](int32_t second, int32_t firstStart, size_t outer) {
      const VoiceGroup inner = store.group(first, firstStart);
      const int32_t secondStart = startOf(inner.keys[outer]);
      const VoiceGroup upper = store.group(second, secondStart);
      // Both groups are in key order, so the matches come in the order of
      // the inner records.
      if (tabled) {
        table.match(firstStart, inner, upper, matches);
      } else {
        mergeGroups(inner, upper, matches);
      }
      // The upper pair's interval is y - x + 1, so inner interval y goes
      // with outer interval x when bit y - x of the upper mask is set (bit
      // b standing for interval b + 1).
      static_assert(lowestStartInterval == 1);
      for (uint32_t outerBits = inner.masks[outer]; outerBits != 0; outerBits &= outerBits - 1) {
        const int shift = std::countr_zero(outerBits);
        for (const GroupMatch& match : matches)
          for (uint32_t innerBits = match.inner & (uint32_t{match.upperPair} << shift); innerBits != 0;
               innerBits &= innerBits - 1)
            emit(ThreePartCounterpoint{first, second, melodyOf(upper.keys[match.place]), firstStart, secondStart,
                                       startOf(upper.keys[match.place]), intervalOfBit(shift),
                                       intervalOfBit(std::countr_zero(innerBits))});
      }
    });
  }
  table.release();
}

// The same for records held in a sequence, which must be in search order.
template <typename Emit>
void assembleThreePart(const std::vector<TwoPartCounterpoint>& records, Emit&& emit) {
  TwoPartStore store;
  for (const TwoPartCounterpoint& record : records) store.add(record);
  store.finish();
  assembleThreePart(store, std::forward<Emit>(emit));
}

}  // namespace counterpoint
