/*
 * Finds the entries of an upper group whose keys an inner group also holds at intervals that
 * combine, either by merging two sorted groups or by looking up cells in a table of masks. The
 * table serves one first melody at a time, so fill must run before match, and both need a store
 * with numbered cells. The table reads the store's groups again to clear itself, so the store must
 * stay unchanged until the next fill unless release comes first.
 */
#include "assembly/group_matching.h"

#include <algorithm>

namespace counterpoint {

void mergeGroups(const VoiceGroup& inner, const VoiceGroup& upper, uint32_t outerMask,
                 std::vector<GroupMatch>& matches) {
  // Each match uses up one key of each group, so the shorter group bounds their number.
  matches.resize(std::min(inner.keys.size(), upper.keys.size()) + 1);
  size_t found = 0;
  // A match is written at every step and kept only when the keys are equal
  // and the intervals combine.
  for (size_t i = 0, u = 0; i < inner.keys.size() && u < upper.keys.size();) {
    const VoiceKey innerKey = inner.keys[i], upperKey = upper.keys[u];
    matches[found] = {static_cast<uint32_t>(u), inner.masks[i], upper.masks[u]};
    found += innerKey == upperKey && combines(outerMask, inner.masks[i], upper.masks[u]);
    // The side with the smaller key moves on, or both on equal keys: for inner keys 3, 7 and upper
    // keys 7, 9 the 3 is passed, then 7 matches.
    i += innerKey <= upperKey;
    u += upperKey <= innerKey;
  }
  matches.resize(found);
}

bool GroupTable::affordable(const TwoPartStore& store, int32_t firstMelody, int tablesAtOnce) {
  if (!store.hasCells()) return false;
  const double cells = static_cast<double>(store.firstStartCount(firstMelody)) * store.cellCount();
  const double cellBytes = sizeof(IntervalMask) + (store.keepsTags() ? double{sizeof(Held)} / cellsPerWord : 0);
  // With eight tables at once, a store of 64 MiB allows each 8 MiB plus the fixed mebibyte.
  const double share = static_cast<double>(store.heldBytes()) / std::max(2, tablesAtOnce);
  return cells * cellBytes <= share + (1 << 20);
}

void GroupTable::fill(const TwoPartStore& store, int32_t firstMelody) {
  // Must come first, since it finds the old rows by the store, melody and row sizes that are
  // replaced below.
  empty();
  store_ = &store;
  firstMelody_ = firstMelody;
  rowCells_ = store.cellCount();
  const size_t firstStarts = static_cast<size_t>(store.firstStartCount(firstMelody));
  if (masks_.size() < firstStarts * rowCells_) masks_.resize(firstStarts * rowCells_, 0);
  rowWords_ = (rowCells_ + cellsPerWord - 1) / cellsPerWord;
  if (store.keepsTags() && held_.size() < firstStarts * rowWords_) held_.resize(firstStarts * rowWords_, Held{0, 0});
  for (size_t firstStart = 0; firstStart < firstStarts; ++firstStart) {
    IntervalMask* const row = masks_.data() + firstStart * rowCells_;
    const VoiceGroup group = store.group(firstMelody, static_cast<int32_t>(firstStart));
    for (size_t k = 0; k < group.cells.size(); ++k) row[group.cells[k]] = group.masks[k];
    if (store.keepsTags()) {
      // A group's cells ascend with its keys: the first entry in a word
      // comes after all those of the words before. Only the words that
      // hold entries are ever read.
      Held* const words = held_.data() + firstStart * rowWords_;
      // No word has this index, so the first entry sets before even in word 0. Cells 3, 70 and 75
      // give word 1 a before of 1, and entryAt for 75 adds the bit of 70 to get 2.
      size_t lastWord = rowWords_;
      for (size_t k = 0; k < group.cells.size(); ++k) {
        const size_t word = group.cells[k] / cellsPerWord;
        if (word != lastWord) words[word].before = static_cast<uint32_t>(k);
        lastWord = word;
        words[word].cells |= uint64_t{1} << (group.cells[k] % cellsPerWord);
      }
    }
  }
}

void GroupTable::empty() {
  if (store_ == nullptr) return;
  const size_t firstStarts = static_cast<size_t>(store_->firstStartCount(firstMelody_));
  for (size_t firstStart = 0; firstStart < firstStarts; ++firstStart)
    for (uint32_t cell : store_->group(firstMelody_, static_cast<int32_t>(firstStart)).cells) {
      masks_[firstStart * rowCells_ + cell] = 0;
      // A stale before may stay, as fill rewrites it with the first entry of a word.
      if (store_->keepsTags()) held_[firstStart * rowWords_ + cell / cellsPerWord].cells = 0;
    }
  store_ = nullptr;
}

void GroupTable::release() {
  // Without this the next fill would clear rows that are gone.
  store_ = nullptr;
  std::vector<IntervalMask>().swap(masks_);
  std::vector<Held>().swap(held_);
}

void GroupTable::match(int32_t firstStart, const VoiceGroup& upper, uint32_t outerMask,
                       std::vector<GroupMatch>& matches) const {
  const IntervalMask* const row = masks_.data() + static_cast<size_t>(firstStart) * rowCells_;
  // Every index is written and kept only when held: no branch to
  // mispredict on the few held.
  if (found_.size() <= upper.cells.size()) found_.resize(upper.cells.size() + 1);
  size_t kept = 0;
  for (size_t u = 0; u < upper.cells.size(); ++u) {
    found_[kept] = static_cast<uint32_t>(u);
    // A mask of 0 marks a cell without an entry, so the interval test below runs on held entries
    // alone.
    kept += row[upper.cells[u]] != 0;
  }
  matches.resize(kept + 1);
  size_t combining = 0;
  for (size_t k = 0; k < kept; ++k) {
    const uint32_t u = found_[k];
    const IntervalMask inner = row[upper.cells[u]];
    matches[combining] = {u, inner, upper.masks[u]};
    combining += combines(outerMask, inner, upper.masks[u]);
  }
  matches.resize(combining);
}

}  // namespace counterpoint
