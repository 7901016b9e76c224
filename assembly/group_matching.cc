#include "assembly/group_matching.h"

#include <algorithm>
#include <bit>

namespace counterpoint {

namespace {

// The table's rows are words of this many bits.
constexpr size_t wordBits = 64;

// Counting bits has its own instruction on most x86-64 processors, but not
// on the oldest the program runs on.
#if defined(__x86_64__) && defined(__GNUC__)
#define COUNTERPOINT_COUNTED_BITS __attribute__((target_clones("popcnt", "default")))
#else
#define COUNTERPOINT_COUNTED_BITS
#endif

// before[w]: the bits set in held's words before word w.
COUNTERPOINT_COUNTED_BITS void countBitsBefore(const uint64_t* held, size_t words, uint32_t* before) {
  uint32_t bits = 0;
  for (size_t w = 0; w < words; ++w) {
    before[w] = bits;
    bits += static_cast<uint32_t>(std::popcount(held[w]));
  }
}

// Writes the indices of the cells set in held to found, in order, and
// returns how many. found has room for count + 1.
size_t heldCells(const uint64_t* held, const uint32_t* cells, size_t count, uint32_t* found) {
  // Every index is written and kept only when held: no branch to
  // mispredict on the few held.
  size_t kept = 0;
  for (size_t u = 0; u < count; ++u) {
    found[kept] = static_cast<uint32_t>(u);
    kept += (held[cells[u] / wordBits] >> (cells[u] % wordBits)) & 1;
  }
  return kept;
}

// The matches of the held entries found[0..kept) that combine at one of
// the outer intervals: each finds its inner entry, the place-th set bit of
// held, by counting with before.
COUNTERPOINT_COUNTED_BITS void matchHeld(const uint64_t* held, const uint32_t* before, const VoiceGroup& inner,
                                         const VoiceGroup& upper, uint32_t outerMask, const uint32_t* found,
                                         size_t kept, std::vector<GroupMatch>& matches) {
  matches.resize(kept + 1);
  size_t combining = 0;
  for (size_t k = 0; k < kept; ++k) {
    const uint32_t u = found[k], cell = upper.cells[u];
    const uint64_t below = (uint64_t{1} << (cell % wordBits)) - 1;
    const uint32_t place = before[cell / wordBits] + static_cast<uint32_t>(std::popcount(held[cell / wordBits] & below));
    matches[combining] = {u, inner.masks[place], upper.masks[u]};
    combining += combines(outerMask, inner.masks[place], upper.masks[u]);
  }
  matches.resize(combining);
}

}  // namespace

void mergeGroups(const VoiceGroup& inner, const VoiceGroup& upper, uint32_t outerMask,
                 std::vector<GroupMatch>& matches) {
  matches.resize(std::min(inner.keys.size(), upper.keys.size()) + 1);
  size_t found = 0;
  // A match is written at every step and kept only when the keys are equal
  // and the intervals combine.
  for (size_t i = 0, u = 0; i < inner.keys.size() && u < upper.keys.size();) {
    const VoiceKey innerKey = inner.keys[i], upperKey = upper.keys[u];
    matches[found] = {static_cast<uint32_t>(u), inner.masks[i], upper.masks[u]};
    found += innerKey == upperKey && combines(outerMask, inner.masks[i], upper.masks[u]);
    i += innerKey <= upperKey;
    u += upperKey <= innerKey;
  }
  matches.resize(found);
}

bool GroupTable::affordable(const TwoPartStore& store, int32_t firstMelody) {
  const double cells =
      static_cast<double>(store.firstStartCount(firstMelody)) * store.secondMelodyCount() * store.startCount();
  const double bytesPerCell = (sizeof(uint64_t) + sizeof(uint32_t)) / static_cast<double>(wordBits);
  return store.hasCells() && cells * bytesPerCell <= static_cast<double>(store.heldBytes()) / 2 + (1 << 20);
}

void GroupTable::fill(const TwoPartStore& store, int32_t firstMelody) {
  const size_t row = static_cast<size_t>(store.secondMelodyCount()) * static_cast<size_t>(store.startCount());
  rowWords_ = row / wordBits + 1;
  const size_t firstStarts = static_cast<size_t>(store.firstStartCount(firstMelody));
  held_.assign(firstStarts * rowWords_, 0);
  keysBefore_.resize(firstStarts * rowWords_);
  for (size_t firstStart = 0; firstStart < firstStarts; ++firstStart) {
    uint64_t* const held = held_.data() + firstStart * rowWords_;
    const VoiceGroup group = store.group(firstMelody, static_cast<int32_t>(firstStart));
    for (uint32_t cell : group.cells) held[cell / wordBits] |= uint64_t{1} << (cell % wordBits);
    countBitsBefore(held, rowWords_, keysBefore_.data() + firstStart * rowWords_);
  }
}

void GroupTable::release() {
  std::vector<uint64_t>().swap(held_);
  std::vector<uint32_t>().swap(keysBefore_);
}

void GroupTable::match(int32_t firstStart, const VoiceGroup& inner, const VoiceGroup& upper, uint32_t outerMask,
                       std::vector<GroupMatch>& matches) const {
  const uint64_t* const held = held_.data() + static_cast<size_t>(firstStart) * rowWords_;
  found_.resize(upper.cells.size() + 1);
  const size_t kept = heldCells(held, upper.cells.data(), upper.cells.size(), found_.data());
  matchHeld(held, keysBefore_.data() + static_cast<size_t>(firstStart) * rowWords_, inner, upper, outerMask,
            found_.data(), kept, matches);
}

}  // namespace counterpoint
