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
  return cells * sizeof(IntervalMask) <= static_cast<double>(store.heldBytes()) / 2 + (1 << 20);
}

void GroupTable::fill(const TwoPartStore& store, int32_t firstMelody) {
  starts_ = static_cast<size_t>(store.startCount());
  row_ = static_cast<size_t>(store.secondMelodyCount()) * starts_;
  cells_.assign(static_cast<size_t>(store.firstStartCount(firstMelody)) * row_, 0);
  for (int32_t firstStart = 0; firstStart < store.firstStartCount(firstMelody); ++firstStart) {
    IntervalMask* const row = cells_.data() + static_cast<size_t>(firstStart) * row_;
    const VoiceGroup group = store.group(firstMelody, firstStart);
    for (size_t k = 0; k < group.keys.size(); ++k)
      row[static_cast<size_t>(melodyOf(group.keys[k])) * starts_ + static_cast<size_t>(startOf(group.keys[k]))] =
          group.masks[k];
  }
}

void GroupTable::release() { std::vector<IntervalMask>().swap(cells_); }

void GroupTable::match(int32_t firstStart, const VoiceGroup& upper, std::vector<GroupMatch>& matches) const {
  matches.resize(upper.keys.size() + 1);
  const IntervalMask* const row = cells_.data() + static_cast<size_t>(firstStart) * row_;
  size_t found = 0;
  // A match is written for every entry and kept only when the inner group
  // has its key.
  for (size_t u = 0; u < upper.keys.size(); ++u) {
    const VoiceKey key = upper.keys[u];
    const IntervalMask inner = row[static_cast<size_t>(melodyOf(key)) * starts_ + static_cast<size_t>(startOf(key))];
    matches[found] = {key, inner, upper.masks[u]};
    found += inner != 0;
  }
  matches.resize(found);
}

}  // namespace counterpoint
