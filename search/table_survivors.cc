#include "search/table_survivors.h"

#include <array>
#include <utility>

namespace counterpoint {

void TableSurvivors::collect(const StartTable& table, std::span<const SteppedMelody> voices,
                             std::span<const int32_t> firstMelodies) {
  table_ = &table;
  firstMelodyCount_ = firstMelodies.size();
  sortedMelody_ = SIZE_MAX;
  keys_.clear(), keyMelody_.clear(), keyStart_.clear();
  for (size_t k = 0; k < firstMelodies.size(); ++k) {
    const SteppedMelody& first = voices[firstMelodies[k]];
    for (int64_t start = 0; start + table.span() < static_cast<int64_t>(first.pitches.size()); ++start) {
      keys_.push_back(table.keysOf(first, start));
      keyMelody_.push_back(static_cast<int32_t>(k));
      keyStart_.push_back(static_cast<int32_t>(start));
    }
  }
  // Block by block, so that one block's rows serve every first start.
  items_.clear();
  runBegin_.clear();
  for (size_t block = 0; block < table.blockCount(); ++block)
    for (size_t q = 0, k = 0; k < firstMelodies.size(); ++k) {
      runBegin_.push_back(items_.size());
      const int32_t firstMelody = firstMelodies[k];
      for (; q < keys_.size() && static_cast<size_t>(keyMelody_[q]) == k; ++q) {
        const int32_t firstStart = keyStart_[q];
        table.forEachSurvivor(keys_[q], block, [&](size_t t, uint32_t intervals) {
          const StartTable::SecondStart second = table.secondStart(t);
          if (second.melody != firstMelody || second.start != firstStart)
            items_.push_back({static_cast<uint32_t>(t), firstStart, intervals});
        });
      }
    }
  runBegin_.push_back(items_.size());
}

void TableSurvivors::sortByMelody(size_t k) {
  sortedMelody_ = k;
  sorted_.clear();
  sortedRunBegin_.clear();
  std::array<uint32_t, 257> counts;
  for (size_t block = 0; block < table_->blockCount(); ++block) {
    const size_t begin = runBegin_[block * firstMelodyCount_ + k], end = runBegin_[block * firstMelodyCount_ + k + 1];
    const size_t base = sorted_.size();
    sortedRunBegin_.push_back(base);
    sorted_.resize(base + (end - begin));
    counts.fill(0);
    for (size_t i = begin; i < end; ++i) ++counts[table_->melodyInBlock(items_[i].t) + 1];
    for (size_t c = 1; c < counts.size(); ++c) counts[c] += counts[c - 1];
    for (size_t i = begin; i < end; ++i) sorted_[base + counts[table_->melodyInBlock(items_[i].t)]++] = items_[i];
  }
  sortedRunBegin_.push_back(sorted_.size());
  cursors_.assign(sortedRunBegin_.begin(), sortedRunBegin_.end() - 1);
}

// A melody's starts span one block or a few in a row; in each, its items
// follow those of the melodies before it, already handed out.
std::span<const MarkedStart> TableSurvivors::of(size_t k, int32_t secondMelody) {
  if (k != sortedMelody_) sortByMelody(k);
  marks_.clear();
  const StartTable::Range range = table_->startsOf(secondMelody);
  if (range.begin == range.end) return marks_;
  const size_t lastBlock = (range.end - 1) / StartTable::startsPerBlock;
  for (size_t block = range.begin / StartTable::startsPerBlock; block <= lastBlock; ++block) {
    size_t& cursor = cursors_[block];
    const size_t end = sortedRunBegin_[block + 1];
    while (cursor < end && sorted_[cursor].t < range.begin) ++cursor;
    for (; cursor < end && sorted_[cursor].t < range.end; ++cursor) {
      const Item& item = sorted_[cursor];
      marks_.push_back({item.firstStart, table_->secondStart(item.t).start, item.intervals});
    }
  }
  return marks_;
}

}  // namespace counterpoint
