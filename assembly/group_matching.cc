#include "assembly/group_matching.h"

#include <algorithm>

namespace counterpoint {

void mergeGroups(const VoiceGroup& inner, const VoiceGroup& upper, std::vector<GroupMatch>& matches) {
  matches.resize(std::min(inner.keys.size(), upper.keys.size()) + 1);
  size_t found = 0;
  // A match is written at every step and kept only when the keys are equal.
  for (size_t i = 0, u = 0; i < inner.keys.size() && u < upper.keys.size();) {
    const VoiceKey innerKey = inner.keys[i], upperKey = upper.keys[u];
    matches[found] = {innerKey, inner.masks[i], upper.masks[u]};
    found += innerKey == upperKey;
    i += innerKey <= upperKey;
    u += upperKey <= innerKey;
  }
  matches.resize(found);
}

bool GroupTable::affordable(const TwoPartStore& store, int32_t firstMelody) {
  const double cells =
      static_cast<double>(store.firstStartCount(firstMelody)) * store.secondMelodyCount() * store.startCount();
  return store.hasCells() && cells * sizeof(IntervalMask) <= static_cast<double>(store.heldBytes()) / 2 + (1 << 20);
}

void GroupTable::fill(const TwoPartStore& store, int32_t firstMelody) {
  starts_ = static_cast<size_t>(store.startCount());
  row_ = static_cast<size_t>(store.secondMelodyCount()) * starts_;
  cells_.assign(static_cast<size_t>(store.firstStartCount(firstMelody)) * row_, 0);
  for (int32_t firstStart = 0; firstStart < store.firstStartCount(firstMelody); ++firstStart) {
    IntervalMask* const row = cells_.data() + static_cast<size_t>(firstStart) * row_;
    const VoiceGroup group = store.group(firstMelody, firstStart);
    for (size_t k = 0; k < group.keys.size(); ++k)
      row[group.cells[k]] = group.masks[k];
  }
}

void GroupTable::release() { std::vector<IntervalMask>().swap(cells_); }

void GroupTable::match(int32_t firstStart, const VoiceGroup& upper, std::vector<GroupMatch>& matches) const {
  const IntervalMask* const row = cells_.data() + static_cast<size_t>(firstStart) * row_;
  // First every lookup, each independent of the others; then the entries
  // the inner group has, without a branch to mispredict on the few it has.
  inner_.resize(upper.cells.size());
  for (size_t u = 0; u < upper.cells.size(); ++u) inner_[u] = row[upper.cells[u]];
  found_.resize(upper.cells.size() + 1);
  size_t found = 0;
  for (size_t u = 0; u < upper.cells.size(); ++u) {
    found_[found] = static_cast<uint32_t>(u);
    found += inner_[u] != 0;
  }
  matches.resize(found);
  for (size_t k = 0; k < found; ++k) {
    const uint32_t u = found_[k];
    matches[k] = {upper.keys[u], inner_[u], upper.masks[u]};
  }
}

}  // namespace counterpoint
