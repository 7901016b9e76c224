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
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "assembly/group_matching.h"
#include "assembly/two_part_store.h"
#include "core/first_melodies.h"
#include "core/types.h"

namespace counterpoint {

// How the inner start pairs of an outer one are found: by the table when it
// is affordable (the program's choice), or always one way (for tests; the
// table only when the store has cells).
enum class GroupLookup { cheapest, byTable, byMerge };

// Where the store holds a result's pairs of voices: its first two voices
// at entry `outer` of outerGroup, group(firstMelody, firstStart), its
// first and third at entry `inner` of the same group, and its upper two at
// entry `upper` of upperGroup, group(secondMelody, secondStart).
struct HeldPairs {
  const VoiceGroup& outerGroup;
  size_t outer;
  size_t inner;
  const VoiceGroup& upperGroup;
  size_t upper;
};

// The working memory of an assembly, kept from one call to the next with
// the same store: a slice of first melodies after another.
struct AssemblyMemory {
  GroupTable table;
  std::vector<GroupMatch> matches;
  std::vector<GroupMatch> heldMatches;  // a batch's, where emit takes HeldPairs
};

// Where emit takes HeldPairs, its caller reads the tags of the pairs at
// random: matches are gathered, outer start pair after outer start pair,
// until there are this many; their tags are asked for from memory, and
// only then are their results emitted.
inline constexpr size_t heldPairsBatch = 64;

// Calls emit(ThreePartCounterpoint) for each outer record x and inner
// record y of the stored results whose first melody lies in firsts, in
// that order, that share first melody and first start and whose upper
// voices form a stored pair; or, where emit takes them,
// emit(ThreePartCounterpoint, HeldPairs), for a store that keeps tags.
// concurrentRuns assemblies of one store at once share the memory of the
// tables one would take.
template <typename Emit>
void assembleThreePart(const TwoPartStore& store, FirstMelodyRange firsts, AssemblyMemory& memory, Emit&& emit,
                       GroupLookup lookup = GroupLookup::cheapest, int concurrentRuns = 1) {
  constexpr bool emitsHeldPairs = std::is_invocable_v<Emit&, const ThreePartCounterpoint&, const HeldPairs&>;
  std::vector<GroupMatch>& matches = memory.matches;
  GroupTable& table = memory.table;
  struct Outer {
    int32_t second, firstStart;
    size_t place;
    VoiceGroup inner, upper;
  };
  // An outer start pair whose matches wait in memory.heldMatches.
  struct Found {
    Outer outer;
    size_t begin, end;
  };
  std::vector<Found> found;
  for (int32_t first = std::max(firsts.begin, 0); first < std::min(firsts.end, store.firstMelodyCount()); ++first) {
    if (store.firstStartCount(first) <= 0) continue;
    const bool tabled = lookup == GroupLookup::cheapest ? GroupTable::affordable(store, first, concurrentRuns)
                                                        : lookup == GroupLookup::byTable && store.hasCells();
    if (tabled) table.fill(store, first);
    const auto outerOf = [&](const Outer& o) {
      return OuterStartPair{first, o.second, o.firstStart, startOf(o.inner.keys[o.place]), o.inner.masks[o.place]};
    };
    // The table's lookup has just read the cell; the key may be far from
    // the cache.
    const auto thirdOf = [&](const Outer& o) {
      return [&](const GroupMatch& match) {
        return tabled ? store.keyOfCell(o.upper.cells[match.place]) : o.upper.keys[match.place];
      };
    };
    // The entry of the inner group that holds a match's first and third voices.
    const auto innerEntryOf = [&](const Outer& o, const GroupMatch& match) {
      return tabled ? table.entryAt(o.firstStart, o.upper.cells[match.place])
                    : static_cast<size_t>(
                          std::lower_bound(o.inner.keys.begin(), o.inner.keys.end(), o.upper.keys[match.place]) -
                          o.inner.keys.begin());
    };
    // The batch's held pairs: where their tags lie is asked for first,
    // then the tags themselves, then the records go out in order.
    const auto emitFound = [&] {
      if constexpr (emitsHeldPairs) {
        const std::span<const GroupMatch> held = memory.heldMatches;
        if (store.keepsTags()) {
          for (const Found& f : found)
            for (const GroupMatch& match : held.subspan(f.begin, f.end - f.begin)) {
              __builtin_prefetch(&f.outer.upper.tagBegins[match.place]);
              if (tabled) table.prefetchEntry(f.outer.firstStart, f.outer.upper.cells[match.place]);
            }
          for (const Found& f : found)
            for (const GroupMatch& match : held.subspan(f.begin, f.end - f.begin)) {
              __builtin_prefetch(entryTags(f.outer.upper, match.place));
              __builtin_prefetch(entryTags(f.outer.inner, innerEntryOf(f.outer, match)));
            }
        }
        for (const Found& f : found) {
          const Outer& o = f.outer;
          const auto emitHeld = [&](const ThreePartCounterpoint& record, const GroupMatch& match) {
            emit(record, HeldPairs{o.inner, o.place, innerEntryOf(o, match), o.upper, match.place});
          };
          emitCombinations(outerOf(o), held.subspan(f.begin, f.end - f.begin), thirdOf(o), emitHeld);
        }
        found.clear();
        memory.heldMatches.clear();
      }
    };
    const auto assemble = [&](const Outer& o) {
      // Both groups are in key order, so the matches come in the order of
      // the inner records.
      if (tabled) {
        table.match(o.firstStart, o.upper, o.inner.masks[o.place], matches);
      } else {
        mergeGroups(o.inner, o.upper, o.inner.masks[o.place], matches);
      }
      if constexpr (emitsHeldPairs) {
        if (matches.empty()) return;
        const size_t begin = memory.heldMatches.size();
        memory.heldMatches.insert(memory.heldMatches.end(), matches.begin(), matches.end());
        found.push_back({o, begin, memory.heldMatches.size()});
        if (memory.heldMatches.size() >= heldPairsBatch) emitFound();
      } else {
        emitCombinations(outerOf(o), matches, thirdOf(o), emit);
      }
    };
    // Each outer start pair is assembled one step late, so that the upper
    // group of the next is on its way from memory meanwhile.
    std::optional<Outer> pending;
    store.forEachInSearchOrder(first, [&](int32_t second, int32_t firstStart, size_t outer) {
      const VoiceGroup inner = store.group(first, firstStart);
      const VoiceGroup upper = store.group(second, startOf(inner.keys[outer]));
      prefetchForLookup(upper, tabled);
      if (pending) assemble(*pending);
      pending = Outer{second, firstStart, outer, inner, upper};
    });
    if (pending) assemble(*pending);
    emitFound();  // before the table is filled for the next first melody
  }
}

// The same for every first melody.
template <typename Emit>
void assembleThreePart(const TwoPartStore& store, Emit&& emit, GroupLookup lookup = GroupLookup::cheapest) {
  AssemblyMemory memory;
  assembleThreePart(store, {0, store.firstMelodyCount()}, memory, std::forward<Emit>(emit), lookup);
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
