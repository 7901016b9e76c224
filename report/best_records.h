// The best K of a stream of rows in bounded memory: the highest rank
// first, and of equal ranks the earlier in the listing, while every row
// seen is counted.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace counterpoint::report {

// Whether a row of rank aRank at aPosition in its listing ranks before one
// of bRank at bPosition: longer first, then earlier.
inline bool ranksBefore(int32_t aRank, uint64_t aPosition, int32_t bRank, uint64_t bPosition) {
  return aRank != bRank ? aRank > bRank : aPosition < bPosition;
}

template <typename Row>
struct Ranked {
  Row row;
  int32_t rank;       // the length that orders it
  uint64_t position;  // its place in its listing, from 0

  friend bool ranksBefore(const Ranked& a, const Ranked& b) {
    return ranksBefore(a.rank, a.position, b.rank, b.position);
  }
};

template <typename Row>
class BestRecords {
 public:
  explicit BestRecords(size_t capacity) : capacity_(capacity) {}

  void add(const Row& row, int32_t rank, uint64_t position) {
    ++seen_;
    if (!wouldKeep(rank, position)) return;
    if (heap_.size() < capacity_) {
      heap_.push_back({rank, rows_.size(), position});
      rows_.push_back(row);
      std::push_heap(heap_.begin(), heap_.end(), before);
    } else {
      // The worst kept one leaves, and the row takes its place; a later
      // equal one never displaces it.
      std::pop_heap(heap_.begin(), heap_.end(), before);
      heap_.back() = {rank, heap_.back().slot, position};
      rows_[heap_.back().slot] = row;
      std::push_heap(heap_.begin(), heap_.end(), before);
    }
  }

  // Whether add would keep a row of this rank and place now.
  bool wouldKeep(int32_t rank, uint64_t position) const {
    return heap_.size() < capacity_ ||
           (capacity_ > 0 && ranksBefore(rank, position, heap_.front().rank, heap_.front().position));
  }

  uint64_t seen() const { return seen_; }

  // The kept rows in no order, moved out; nothing is kept after.
  std::vector<Ranked<Row>> take() {
    std::vector<Ranked<Row>> rows;
    rows.reserve(heap_.size());
    for (const Key& key : heap_) rows.push_back({std::move(rows_[key.slot]), key.rank, key.position});
    heap_.clear();
    rows_.clear();
    return rows;
  }

  // The kept rows, best first.
  std::vector<Ranked<Row>> best() const {
    std::vector<Key> sorted = heap_;
    std::sort(sorted.begin(), sorted.end(), before);
    std::vector<Ranked<Row>> rows;
    rows.reserve(sorted.size());
    for (const Key& key : sorted) rows.push_back({rows_[key.slot], key.rank, key.position});
    return rows;
  }

 private:
  // A kept row's rank and place, and where the row itself is held: the
  // heap moves these small entries, not the rows.
  struct Key {
    int32_t rank;
    size_t slot;  // in rows_
    uint64_t position;
  };

  // Orders a max-heap of "worse": the heap's front is the worst kept.
  static bool before(const Key& a, const Key& b) { return ranksBefore(a.rank, a.position, b.rank, b.position); }

  size_t capacity_;
  uint64_t seen_ = 0;
  std::vector<Key> heap_;
  std::vector<Row> rows_;
};

}  // namespace counterpoint::report
