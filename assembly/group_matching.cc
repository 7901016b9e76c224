#include "assembly/group_matching.h"

#include <algorithm>
#include <bit>

namespace counterpoint {

void mergeGroups(const VoiceGroup& inner, const VoiceGroup& upper, std::vector<GroupMatch>& matches) {
  matches.resize(std::min(inner.keys.size(), upper.keys.size()) + 1);
  size_t found = 0;
  // A match is written at every step and kept only when the keys are equal.
  for (size_t i = 0, u = 0; i < inner.keys.size() && u < upper.keys.size();) {
    const VoiceKey innerKey = inner.keys[i], upperKey = upper.keys[u];
    matches[found] = {static_cast<uint32_t>(u), inner.masks[i], upper.masks[u]};
    found += innerKey == upperKey;
    i += innerKey <= upperKey;
    u += upperKey <= innerKey;
  }
  matches.resize(found);
}

// The table's rows are words of this many bits.
constexpr size_t wordBits = 64;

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
    uint32_t* const before = keysBefore_.data() + firstStart * rowWords_;
    uint32_t keys = 0;
    for (size_t w = 0; w < rowWords_; ++w) {
      before[w] = keys;
      keys += static_cast<uint32_t>(std::popcount(held[w]));
    }
  }
}

void GroupTable::release() {
  std::vector<uint64_t>().swap(held_);
  std::vector<uint32_t>().swap(keysBefore_);
}

namespace {

// Counting bits has its own instruction on most x86-64 processors, but not
// on the oldest the program runs on.
#if defined(__x86_64__) && defined(__GNUC__)
#define COUNTERPOINT_COUNTED_BITS __attribute__((target_clones("popcnt", "default")))
#else
#define COUNTERPOINT_COUNTED_BITS
#endif

// The entries of upper whose cells are set in held, each with its own mask
// and the mask of the inner entry of the same cell (the place-th set bit,
// counted with before). found is scratch.
COUNTERPOINT_COUNTED_BITS void matchCells(const uint64_t* held, const uint32_t* before, const VoiceGroup& inner,
                                          const VoiceGroup& upper, std::vector<uint32_t>& found,
                                          std::vector<GroupMatch>& matches) {
  // Every entry is written and kept only when the inner group holds it:
  // no branch to mispredict on the few it holds.
  found.resize(upper.cells.size() + 1);
  size_t count = 0;
  for (size_t u = 0; u < upper.cells.size(); ++u) {
    const uint32_t cell = upper.cells[u];
    found[count] = static_cast<uint32_t>(u);
    count += (held[cell / wordBits] >> (cell % wordBits)) & 1;
  }
  matches.resize(count);
  for (size_t k = 0; k < count; ++k) {
    const uint32_t u = found[k], cell = upper.cells[u];
    const uint64_t below = (uint64_t{1} << (cell % wordBits)) - 1;
    const uint32_t place = before[cell / wordBits] + static_cast<uint32_t>(std::popcount(held[cell / wordBits] & below));
    matches[k] = {u, inner.masks[place], upper.masks[u]};
  }
}

}  // namespace

void GroupTable::match(int32_t firstStart, const VoiceGroup& inner, const VoiceGroup& upper,
                       std::vector<GroupMatch>& matches) const {
  matchCells(held_.data() + static_cast<size_t>(firstStart) * rowWords_,
             keysBefore_.data() + static_cast<size_t>(firstStart) * rowWords_, inner, upper, found_, matches);
}

}  // namespace counterpoint
