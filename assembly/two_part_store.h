// The two-part results held for the three-part assembly, compactly: one
// entry per start pair with all its start intervals as one mask, grouped by
// the shared first voice (firstMelody, firstStart) and ordered within a
// group by (secondMelody, secondStart), which is the search order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/types.h"

namespace counterpoint {

// secondMelody in the high half, secondStart in the low half: ascending
// keys are ascending (secondMelody, secondStart).
using VoiceKey = uint64_t;

inline VoiceKey voiceKey(int32_t melody, int32_t start) {
  return (uint64_t{static_cast<uint32_t>(melody)} << 32) | static_cast<uint32_t>(start);
}
inline int32_t melodyOf(VoiceKey key) { return static_cast<int32_t>(key >> 32); }
inline int32_t startOf(VoiceKey key) { return static_cast<int32_t>(key & 0xffffffffu); }

// Start intervals from lowestStartInterval up as bits from 0 up.
using IntervalMask = uint16_t;
static_assert(highestStartInterval - lowestStartInterval < 16, "every start interval has its bit");

constexpr IntervalMask intervalBit(IntervalCode startInterval) {
  return static_cast<IntervalMask>(1u << (startInterval - lowestStartInterval));
}
constexpr IntervalCode intervalOfBit(int bit) { return bit + lowestStartInterval; }

// How many bits a word has set, counted in the register: the portable
// build has no instruction for it and would call the library.
constexpr unsigned bitsSet(uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555u;
  bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
  bits = (bits + (bits >> 4)) & 0x0f0f0f0f0f0f0f0fu;
  return static_cast<unsigned>((bits * 0x0101010101010101u) >> 56);
}
static_assert(bitsSet(0) == 0 && bitsSet(~uint64_t{0}) == 64 && bitsSet(0x8000000000001011u) == 4);

// How many start intervals a mask holds.
constexpr unsigned intervalCount(IntervalMask mask) { return bitsSet(mask); }
static_assert(intervalCount(0) == 0 && intervalCount(0xffff) == 16 && intervalCount(0x1011) == 3);

// The results that share one first voice: keys[k] with the start intervals
// masks[k]; cells[k] is keys[k] as one number, when the store has cells.
// When the store keeps tags, the results of entry k carry the tags from
// tagBegins[k] on, in the order of their start intervals, each of
// tagWords words of tags, the lower first; tags holds the group's only.
struct VoiceGroup {
  std::span<const VoiceKey> keys;
  std::span<const IntervalMask> masks;
  std::span<const uint32_t> cells;
  std::span<const uint32_t> tagBegins = {};
  std::span<const uint32_t> tags = {};
  size_t tagWords = 0;
};

// Where the tags of entry k begin in its group's tags, from a store that
// keeps tags.
inline const uint32_t* entryTags(const VoiceGroup& group, size_t k) {
  return group.tags.data() + size_t{group.tagBegins[k]} * group.tagWords;
}

// The tag of the result of entry k at one of its start intervals.
inline uint64_t tagOf(const VoiceGroup& group, size_t k, IntervalCode startInterval) {
  const unsigned below = intervalBit(startInterval) - 1u;
  const uint32_t* const at =
      entryTags(group, k) + size_t{intervalCount(static_cast<IntervalMask>(group.masks[k] & below))} * group.tagWords;
  return group.tagWords == 1 ? at[0] : at[0] | uint64_t{at[1]} << 32;
}

// Whether a store keeps, with every result, a tag its caller gives it (the
// result's length, say), and how large: 4 bytes more a result for narrow
// tags (below 2^32), 8 for wide ones, and 4 an entry, for a caller that
// ranks what it assembles.
enum class KeptTags { none, narrow, wide };

class TwoPartStore {
 public:
  // A store for the records of first melodies from firstMelodyFrom on: a
  // slice of a run holds only its own.
  explicit TwoPartStore(int32_t firstMelodyFrom = 0, KeptTags kept = KeptTags::none)
      : firstMelodyFrom_(firstMelodyFrom),
        tagWords_(kept == KeptTags::none     ? 0
                  : kept == KeptTags::narrow ? 1
                                             : 2) {}

  // Records must come in search order: ascending (firstMelody,
  // secondMelody, firstStart, secondStart, startInterval), melody numbers
  // and starts non-negative, first melodies from firstMelodyFrom on, start
  // intervals lowestStartInterval to highestStartInterval. The tag is kept
  // when the store keeps tags, below 2^32 when they are narrow.
  void add(const TwoPartCounterpoint& record, uint64_t tag = 0);

  bool keepsTags() const { return tagWords_ > 0; }

  // Takes over the results of a store of other first melodies (a slice
  // filled on its own, from this store's firstMelodyFrom on); both before
  // finish.
  void takeOver(TwoPartStore&& slice);

  // After the last record: groups those of the last first melody, which
  // add holds until the next first melody comes, and lets go of the memory
  // that held them. takeOver and finish do it when it is still to do; a
  // slice filled on a thread of its own does it there, so that the thread's
  // next slice reuses that memory.
  void endRecords();

  // After the last record, before any group is read.
  void finish();

  VoiceGroup group(int32_t firstMelody, int32_t firstStart) const;

  // Calls visit(secondMelody, firstStart, k) for every entry of the first
  // melody's groups in search order, k its index in group(firstMelody,
  // firstStart).
  template <typename Visit>
  void forEachInSearchOrder(int32_t firstMelody, Visit&& visit) const;

  // One past the highest first melody held.
  int32_t firstMelodyCount() const { return firstMelodyFrom_ + static_cast<int32_t>(melodies_.size()); }

  // The entries (start pairs) held for a first melody.
  size_t entryCount(int32_t firstMelody) const {
    const FirstMelody* const melody = find(firstMelody);
    return melody == nullptr ? 0 : melody->keys.size();
  }

  // One past the highest first start of the first melody's groups; 0 when
  // it has none.
  int32_t firstStartCount(int32_t firstMelody) const {
    const FirstMelody* const melody = find(firstMelody);
    return melody == nullptr || melody->groupBegin.empty() ? 0 : static_cast<int32_t>(melody->groupBegin.size()) - 1;
  }

  // Whether every key has a cell number: the groups then have cells. The
  // cells of a melody's starts follow those of the melody before it, one
  // for each start up to the highest it has in a key, so that a melody's
  // cells are as many as its starts rather than the longest melody's. There
  // are no cells where numbering them would cost more than a lookup table
  // by cell could ever be allowed (see GroupTable::affordable).
  bool hasCells() const { return !cellBase_.empty(); }

  // How many cells there are, when the store has cells.
  uint32_t cellCount() const { return cellBase_.back(); }

  // The key of a cell number, when the store has cells.
  VoiceKey keyOfCell(uint32_t cell) const {
    const uint32_t melody = melodyOfCell_[cell];
    return voiceKey(static_cast<int32_t>(melody), static_cast<int32_t>(cell - cellBase_[melody]));
  }

  // The bytes held for the entries and their grouping.
  size_t heldBytes() const;

 private:
  struct FirstMelody {
    std::vector<uint32_t> groupBegin;  // by firstStart, one past the last too
    std::vector<int32_t> nonEmptyStarts;
    std::vector<VoiceKey> keys;
    std::vector<IntervalMask> masks;
    std::vector<uint32_t> cells;
    // With tags kept: where each group's tags begin (by firstStart, one
    // past the last too), and each entry's within its group's.
    std::vector<uint32_t> tagGroupBegin;
    std::vector<uint32_t> tagBegins;
    std::vector<uint32_t> tags;  // tagWords_ words a tag
    int32_t highestSecondMelody = 0;
  };

  void groupStaged();
  // Numbers the cells, when there are no more melodies to number than
  // entries and the cells are few enough for 32 bits and for the bytes
  // held.
  void numberCells();

  // The groups of a first melody, or nothing where it has none here.
  const FirstMelody* find(int32_t firstMelody) const {
    const size_t index = static_cast<size_t>(firstMelody) - static_cast<size_t>(firstMelodyFrom_);
    return firstMelody >= firstMelodyFrom_ && index < melodies_.size() ? &melodies_[index] : nullptr;
  }
  FirstMelody& place(int32_t firstMelody);

  int32_t firstMelodyFrom_;
  size_t tagWords_;                    // of a tag kept: 0 for none
  std::vector<FirstMelody> melodies_;  // from firstMelodyFrom_ on
  // By second melody, up to the highest of a key: one past the highest
  // start it has in a key, 0 for none. Kept as melodies are grouped, so
  // that the cells are numbered without reading every key again.
  std::vector<uint32_t> startsInKeys_;
  std::vector<uint32_t> cellBase_;  // the first cell of each melody's starts, and the cell count last
  std::vector<uint32_t> melodyOfCell_;
  // The entries of the first melody being added, in search order.
  int32_t stagedMelody_ = -1;
  std::vector<int32_t> stagedStarts_;
  std::vector<VoiceKey> stagedKeys_;
  std::vector<IntervalMask> stagedMasks_;
  std::vector<uint64_t> stagedTags_;       // by record, with tags kept
  std::vector<uint32_t> stagedTagCounts_;  // by entry, with tags kept
};

template <typename Visit>
void TwoPartStore::forEachInSearchOrder(int32_t firstMelody, Visit&& visit) const {
  const FirstMelody* const held = find(firstMelody);
  if (held == nullptr) return;
  const FirstMelody& melody = *held;
  // Search order is by secondMelody, then firstStart, then secondStart: walk
  // the groups side by side, one second melody at a time.
  std::vector<uint32_t> next;
  for (int32_t start : melody.nonEmptyStarts) next.push_back(melody.groupBegin[static_cast<size_t>(start)]);
  for (int32_t second = 0; second <= melody.highestSecondMelody; ++second)
    for (size_t g = 0; g < next.size(); ++g) {
      const int32_t start = melody.nonEmptyStarts[g];
      const uint32_t begin = melody.groupBegin[static_cast<size_t>(start)];
      const uint32_t end = melody.groupBegin[static_cast<size_t>(start) + 1];
      for (; next[g] < end && melodyOf(melody.keys[next[g]]) == second; ++next[g])
        visit(second, start, static_cast<size_t>(next[g] - begin));
    }
}

}  // namespace counterpoint
