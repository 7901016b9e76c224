// The best K of a stream of rows in bounded memory: the highest rank
// first, and of equal ranks the earlier in the listing, while every row
// seen is counted.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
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

  // A row that ranks after the worst of K already kept can never be among
  // the best and is let go at once; the others are held, and when they
  // are a quarter as many again as K, the best K of them are kept. So a
  // row costs a comparison, or a place in a batch sorted out in linear
  // time. Rows that rank alike, of one rank and place, are the same to the
  // table: which of them it keeps is not told.
  void add(const Row& row, int32_t rank, uint64_t position) {
    ++seen_;
    if (capacity_ == 0 || (floor_ && !ranksBefore(rank, position, floor_->rank, floor_->position))) return;
    if (rows_.empty()) {
      // Room for the most held at once, made once rather than grown.
      const size_t most = std::min(capacity_ + batch(), mostReservedAtOnce);
      held_.reserve(most);
      rows_.reserve(most);
    }
    uint32_t slot;
    if (free_.empty()) {
      slot = static_cast<uint32_t>(rows_.size());
      rows_.push_back(row);
    } else {
      slot = free_.back();
      free_.pop_back();
      rows_[slot] = row;
    }
    held_.push_back({rank, slot, position});
    if (held_.size() >= capacity_ + batch()) keepBest();
  }

  uint64_t seen() const { return seen_; }
  size_t capacity() const { return capacity_; }

  // The rank and place a row must pass to be held, once capacity rows
  // are kept: the worst of them.
  struct Floor {
    int32_t rank;
    uint64_t position;
  };
  const std::optional<Floor>& floor() const { return floor_; }

  // The kept rows, best first, moved out in the storage that held them:
  // nothing is kept after.
  std::vector<Row> take() {
    keepBest();
    std::sort(held_.begin(), held_.end(), before);
    // Each row is swapped to its place in that order, and the row it
    // displaces on to its own, until the row that comes is in place or
    // let go: every swap puts a row in place for good.
    constexpr uint32_t letGo = UINT32_MAX;
    std::vector<uint32_t> placeOf(rows_.size(), letGo);
    for (size_t k = 0; k < held_.size(); ++k) placeOf[held_[k].slot] = static_cast<uint32_t>(k);
    for (uint32_t slot = 0; slot < rows_.size(); ++slot)
      while (placeOf[slot] != letGo && placeOf[slot] != slot) {
        const uint32_t to = placeOf[slot];
        std::swap(rows_[slot], rows_[to]);
        std::swap(placeOf[slot], placeOf[to]);
      }
    std::vector<Row> rows = std::move(rows_);
    rows.resize(held_.size());
    held_.clear();
    rows_.clear();
    free_.clear();
    floor_.reset();
    return rows;
  }

  // The kept rows, best first.
  std::vector<Ranked<Row>> best() const {
    std::vector<Key> sorted = held_;
    std::sort(sorted.begin(), sorted.end(), before);
    sorted.resize(std::min(sorted.size(), capacity_));
    std::vector<Ranked<Row>> rows;
    rows.reserve(sorted.size());
    for (const Key& key : sorted) rows.push_back({rows_[key.slot], key.rank, key.position});
    return rows;
  }

 private:
  // A held row's rank and place, and where the row itself is held: the
  // batches move these small entries, not the rows.
  struct Key {
    int32_t rank;
    uint32_t slot;  // in rows_
    uint64_t position;
  };
  // A lambda, so that the sorts call it inline rather than through a pointer.
  static constexpr auto before = [](const Key& a, const Key& b) {
    return ranksBefore(a.rank, a.position, b.rank, b.position);
  };
  static constexpr size_t minimumBatch = 256;
  static constexpr size_t mostReservedAtOnce = size_t{1} << 20;
  size_t batch() const { return std::max(capacity_ / 4, minimumBatch); }

  // Keeps the best capacity_ rows held, makes the worst of them the floor
  // a row must pass to be held, and the others' places free for the rows
  // to come.
  void keepBest() {
    if (held_.empty() || held_.size() < capacity_) return;
    const auto end = held_.begin() + static_cast<ptrdiff_t>(capacity_);
    std::nth_element(held_.begin(), end - 1, held_.end(), before);
    floor_ = Floor{(end - 1)->rank, (end - 1)->position};  // every row held passed the floor before
    for (auto let = end; let != held_.end(); ++let) free_.push_back(let->slot);
    held_.erase(end, held_.end());
  }

  size_t capacity_;
  uint64_t seen_ = 0;
  std::vector<Key> held_;
  std::vector<Row> rows_;       // the held rows, and rows let go whose places are free
  std::vector<uint32_t> free_;  // places in rows_ for the rows to come
  std::optional<Floor> floor_;  // once capacity_ rows are kept: the worst of them
};

}  // namespace counterpoint::report
