// Three voices from two-voice results: two results that share their first
// voice combine when their upper voices, at the interval that follows from
// the two results, are themselves a listed pair.
//
// For an outer start pair (f, s, fs, ss) the inner candidates are the group
// of the first voice (f, fs) and the pairs that test 3 asks for are the
// group of (s, ss): one merge of the two groups, sorted alike, finds every
// inner start pair whose upper voices are listed, and the masks of start
// intervals answer the test for all outer and inner intervals at once.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/types.h"
#include "dialogue/two_part_store.h"

namespace counterpoint {

namespace assembly_detail {

// An inner start pair of the first voice's group whose upper voices are
// listed: its key, its start intervals and those of the upper pair.
struct Match {
  VoiceKey third;
  IntervalMask inner;
  IntervalMask upperPair;
};

// The matches of an outer start pair by merging the two groups, sorted
// alike. No branches: a match is written at every step and kept only when
// the keys are equal.
inline void mergeGroups(const VoiceGroup& inner, const VoiceGroup& upper, std::vector<Match>& matches) {
  matches.resize(std::min(inner.keys.size(), upper.keys.size()) + 1);
  size_t found = 0;
  for (size_t i = 0, u = 0; i < inner.keys.size() && u < upper.keys.size();) {
    const VoiceKey innerKey = inner.keys[i], upperKey = upper.keys[u];
    matches[found] = {innerKey, inner.masks[i], upper.masks[u]};
    found += innerKey == upperKey;
    i += innerKey <= upperKey;
    u += upperKey <= innerKey;
  }
  matches.resize(found);
}

// The start intervals of all groups of one first melody in a table by
// first start and key: the matches of an outer start pair are then found
// by looking up each entry of the upper group, independently of the others.
class GroupTable {
 public:
  // Whether a table for the first melody costs at most half of what the
  // store holds, or a mebibyte.
  static bool affordable(const TwoPartStore& store, int32_t firstMelody) {
    const double cells = static_cast<double>(store.firstStartCount(firstMelody)) * store.secondMelodyCount() *
                         store.startCount();
    return cells * sizeof(IntervalMask) <= static_cast<double>(store.heldBytes()) / 2 + (1 << 20);
  }

  void fill(const TwoPartStore& store, int32_t firstMelody) {
    starts_ = store.startCount();
    row_ = static_cast<size_t>(store.secondMelodyCount()) * static_cast<size_t>(starts_);
    cells_.assign(static_cast<size_t>(store.firstStartCount(firstMelody)) * row_, 0);
    for (int32_t firstStart = 0; firstStart < store.firstStartCount(firstMelody); ++firstStart) {
      const VoiceGroup group = store.group(firstMelody, firstStart);
      for (size_t k = 0; k < group.keys.size(); ++k) cells_[cell(firstStart, group.keys[k])] = group.masks[k];
    }
  }

  void release() { std::vector<IntervalMask>().swap(cells_); }

  void match(int32_t firstStart, const VoiceGroup& upper, std::vector<Match>& matches) const {
    matches.resize(upper.keys.size() + 1);
    size_t found = 0;
    for (size_t u = 0; u < upper.keys.size(); ++u) {
      const VoiceKey key = upper.keys[u];
      const IntervalMask inner = cells_[cell(firstStart, key)];
      matches[found] = {key, inner, upper.masks[u]};
      found += inner != 0;
    }
    matches.resize(found);
  }

 private:
  size_t cell(int32_t firstStart, VoiceKey key) const {
    return static_cast<size_t>(firstStart) * row_ + static_cast<size_t>(melodyOf(key)) * static_cast<size_t>(starts_) +
           static_cast<size_t>(startOf(key));
  }

  int32_t starts_ = 0;
  size_t row_ = 0;
  std::vector<IntervalMask> cells_;
};

}  // namespace assembly_detail

// How the inner start pairs of an outer one are found: by the table when it
// is affordable (the program's choice), or always one way (for tests).
enum class GroupLookup { cheapest, byTable, byMerge };

// Calls emit(ThreePartCounterpoint) for each outer record x and inner
// record y of the stored results, in that order, that share first melody
// and first start and whose upper voices form a stored pair.
template <typename Emit>
void assembleThreePart(const TwoPartStore& store, Emit&& emit, GroupLookup lookup = GroupLookup::cheapest) {
  using namespace assembly_detail;
  std::vector<Match> matches;
  GroupTable table;
  for (int32_t first = 0; first < store.firstMelodyCount(); ++first) {
    if (store.firstStartCount(first) <= 0) continue;
    const bool tabled = lookup == GroupLookup::cheapest ? GroupTable::affordable(store, first)
                                                        : lookup == GroupLookup::byTable;
    if (tabled) table.fill(store, first);
    store.forEachInSearchOrder(first, [&](int32_t second, int32_t firstStart, size_t outer) {
      const VoiceGroup inner = store.group(first, firstStart);
      const int32_t secondStart = startOf(inner.keys[outer]);
      const VoiceGroup upper = store.group(second, secondStart);
      // Both groups are in key order, so the matches come in the order of
      // the inner records.
      if (tabled) {
        table.match(firstStart, upper, matches);
      } else {
        mergeGroups(inner, upper, matches);
      }
      // The upper pair's interval is y - x + 1, so inner interval y goes
      // with outer interval x when bit y - x of the upper mask is set.
      for (uint32_t outerBits = inner.masks[outer]; outerBits != 0; outerBits &= outerBits - 1) {
        const int shift = std::countr_zero(outerBits);
        for (const Match& match : matches)
          for (uint32_t innerBits = match.inner & (uint32_t{match.upperPair} << shift); innerBits != 0;
               innerBits &= innerBits - 1)
            emit(ThreePartCounterpoint{first, second, melodyOf(match.third), firstStart, secondStart,
                                       startOf(match.third), shift + 1, std::countr_zero(innerBits) + 1});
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
