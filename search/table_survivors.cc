/*
 * Gathers the start pairs that pass a StartTable and hands them out again by pair of melodies.
 * After clear, each collect appends to items_, block by block, one run per first melody, and
 * runBegin_ marks where each run begins. Then of reads the runs with one cursor per block that
 * only moves forward, which is why its queries must come in ascending order.
 */
#include "search/table_survivors.h"

#include <algorithm>

namespace counterpoint {

void TableSurvivors::clear(size_t melodyCount) {
  // A range with first above last is empty: collect takes it as not yet set, and of visits no
  // block for a melody that was never laid out.
  blocksOf_.assign(melodyCount, {1, 0});
  blocks_ = 0;
  items_.clear();
  runBegin_.clear();
  cursorMelody_ = SIZE_MAX;
}

void TableSurvivors::collect(const StartTable& table, std::span<const SteppedMelody> voices,
                             std::span<const int32_t> firstMelodies) {
  firstMelodyCount_ = firstMelodies.size();
  slices_.clear();
  keyMelody_.clear();
  keyStart_.clear();
  for (size_t k = 0; k < firstMelodies.size(); ++k) {
    const SteppedMelody& first = voices[firstMelodies[k]];
    for (int64_t start = 0; start + table.span() < static_cast<int64_t>(first.pitches.size()); ++start) {
      slices_.push_back(table.slicesOf(first, start));
      keyMelody_.push_back(static_cast<uint32_t>(k));
      keyStart_.push_back(static_cast<int32_t>(start));
    }
  }
  // Block by block, so that one block's rows serve every first start.
  for (size_t block = 0; block < table.blockCount(); ++block) {
    const size_t firstT = block * StartTable::startsPerBlock;
    const size_t endT = std::min(firstT + StartTable::startsPerBlock, table.startCount());
    for (size_t t = firstT; t < endT; ++t) {
      // A melody's starts may go on into further blocks, so its range widens. blocks_ counts on
      // over earlier collects, while block begins at 0 again with each table.
      BlockRange& range = blocksOf_[static_cast<size_t>(table.secondStart(t).melody)];
      if (range.first > range.last) range.first = blocks_;
      range.last = blocks_;
    }
    const int melodiesInBlock = table.melodiesInBlock(block);
    // q is not reset for each melody: slices_ is ordered by k, so one pass serves them all, and a
    // melody too short for any start still gets its empty run.
    for (size_t q = 0, k = 0; k < firstMelodies.size(); ++k) {
      runBegin_.push_back(items_.size());
      const int32_t firstMelody = firstMelodies[k];
      run_.clear();
      runPlaces_.clear();
      for (; q < slices_.size() && keyMelody_[q] == k; ++q) {
        const int32_t firstStart = keyStart_[q];
        table.forEachSurvivor(slices_[q], block, [&](size_t t, uint32_t intervals) {
          const StartTable::SecondStart second = table.secondStart(t);
          if (second.melody == firstMelody && second.start == firstStart) return;
          run_.push_back({second.melody, {firstStart, second.start, intervals}});
          runPlaces_.push_back(table.melodyInBlock(t));
        });
      }
      // By second melody, keeping the order otherwise.
      counts_.assign(static_cast<size_t>(melodiesInBlock) + 1, 0);
      // A stable counting sort: places 1, 0, 1 give counts 0, 1, 2 and, summed, 0, 1, 3, so the
      // items go to slots 1, 0 and 2.
      for (uint8_t place : runPlaces_) ++counts_[place + 1u];
      for (size_t c = 1; c < counts_.size(); ++c) counts_[c] += counts_[c - 1];
      const size_t base = items_.size();
      items_.resize(base + run_.size());
      for (size_t i = 0; i < run_.size(); ++i) items_[base + counts_[runPlaces_[i]]++] = run_[i];
    }
    ++blocks_;
  }
}

std::span<const MarkedStart> TableSurvivors::of(size_t k, int32_t secondMelody) {
  if (k != cursorMelody_) {
    cursorMelody_ = k;
    cursors_.resize(blocks_);
    for (size_t b = 0; b < blocks_; ++b) cursors_[b] = runBegin_[b * firstMelodyCount_ + k];
  }
  marks_.clear();
  const BlockRange range = blocksOf_[static_cast<size_t>(secondMelody)];
  for (size_t b = range.first; b <= range.last; ++b) {
    const size_t end =
        b * firstMelodyCount_ + k + 1 < runBegin_.size() ? runBegin_[b * firstMelodyCount_ + k + 1] : items_.size();
    size_t& cursor = cursors_[b];
    while (cursor < end && items_[cursor].secondMelody < secondMelody) ++cursor;
    for (; cursor < end && items_[cursor].secondMelody == secondMelody; ++cursor)
      marks_.push_back(items_[cursor].start);
  }
  // The span views marks_, which the next call overwrites.
  return marks_;
}

}  // namespace counterpoint
