// Three voices from two-voice results: two results that share their first
// voice combine when their upper voices, at the interval that follows from
// the two results, are themselves a listed pair.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "core/types.h"
#include "core/wrapping.h"

namespace counterpoint {

// The fields of a two-part record that identify a pair of voices.
struct PairKey {
  int32_t firstMelody, secondMelody, firstStart, secondStart, startInterval;
  friend bool operator==(const PairKey&, const PairKey&) = default;
};

struct PairKeyHash {
  std::size_t operator()(const PairKey& k) const {
    uint64_t h = 0x9e3779b97f4a7c15ull;
    for (int32_t field : {k.firstMelody, k.secondMelody, k.firstStart, k.secondStart, k.startInterval})
      h = (h ^ static_cast<uint32_t>(field)) * 0xff51afd7ed558ccdull;
    return static_cast<std::size_t>(h ^ (h >> 32));
  }
};

// Calls emit(ThreePartCounterpoint) for each outer record x and inner record
// y of records, in that order, that share first melody and first start and
// whose upper voices form a listed pair.
template <typename Emit>
void assembleThreePart(const std::vector<TwoPartCounterpoint>& records, Emit&& emit) {
  std::unordered_set<PairKey, PairKeyHash> keys;
  for (const TwoPartCounterpoint& r : records)
    keys.insert({r.firstMelody, r.secondMelody, r.firstStart, r.secondStart, r.startInterval});
  for (const TwoPartCounterpoint& x : records)
    for (const TwoPartCounterpoint& y : records) {
      if (x.firstMelody != y.firstMelody || x.firstStart != y.firstStart) continue;
      const PairKey upperPair{x.secondMelody, y.secondMelody, x.secondStart, y.secondStart,
                              wrapAdd(wrapSub(y.startInterval, x.startInterval), 1)};
      if (keys.contains(upperPair))
        emit(ThreePartCounterpoint{x.firstMelody, x.secondMelody, y.secondMelody, x.firstStart,
                                   x.secondStart, y.secondStart, x.startInterval, y.startInterval});
    }
}

}  // namespace counterpoint
