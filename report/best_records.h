// The best K of a stream of rows in bounded memory: the highest rank
// first, and of equal ranks the earlier in the listing, while every row
// seen is counted.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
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
  // time.
  void add(const Row& row, int32_t rank, uint64_t position) {
    ++seen_;
    if (capacity_ == 0 || (floor_ && !ranksBefore(rank, position, floor_->rank, floor_->position))) return;
    held_.push_back({rank, rows_.size(), position});
    rows_.push_back(row);
    if (held_.size() >= capacity_ + std::max(capacity_ / 4, minimumBatch)) keepBest();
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

  // From now on lets go at once of a row that does not rank before
  // `floor` either: the floor of another such table, whose rows and these
  // are offered in the end to one table, so that a row after it cannot be
  // among the best of all.
  void raiseFloor(const Floor& floor) {
    if (!floor_ || ranksBefore(floor_->rank, floor_->position, floor.rank, floor.position)) floor_ = floor;
  }

  // The kept rows in no order, moved out; nothing is kept after.
  std::vector<Ranked<Row>> take() {
    keepBest();
    std::vector<Ranked<Row>> rows;
    rows.reserve(held_.size());
    for (const Key& key : held_) rows.push_back({std::move(rows_[key.slot]), key.rank, key.position});
    held_.clear();
    rows_.clear();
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
  // batches move these small entries, not the rows. Of two rows of equal
  // rank and place, the one held first (the lower slot) ranks before.
  struct Key {
    int32_t rank;
    size_t slot;  // in rows_, in the order the rows came
    uint64_t position;
  };
  static bool before(const Key& a, const Key& b) {
    return a.rank != b.rank || a.position != b.position ? ranksBefore(a.rank, a.position, b.rank, b.position)
                                                        : a.slot < b.slot;
  }
  static constexpr size_t minimumBatch = 256;

  // Keeps the best capacity_ rows held, in the order they came, and makes
  // the worst of them the floor a row must pass to be held.
  void keepBest() {
    if (held_.empty() || held_.size() < capacity_) return;
    const auto end = held_.begin() + static_cast<ptrdiff_t>(capacity_);
    std::nth_element(held_.begin(), end - 1, held_.end(), before);
    raiseFloor({(end - 1)->rank, (end - 1)->position});
    held_.erase(end, held_.end());
    std::vector<size_t> slotOf(rows_.size(), rows_.size());
    for (const Key& key : held_) slotOf[key.slot] = 0;
    size_t to = 0;
    for (size_t from = 0; from < rows_.size(); ++from) {
      if (slotOf[from] == rows_.size()) continue;
      if (from != to) rows_[to] = std::move(rows_[from]);
      slotOf[from] = to++;
    }
    rows_.erase(rows_.begin() + static_cast<ptrdiff_t>(to), rows_.end());
    for (Key& key : held_) key.slot = slotOf[key.slot];
  }

  size_t capacity_;
  uint64_t seen_ = 0;
  std::vector<Key> held_;
  std::vector<Row> rows_;
  std::optional<Floor> floor_;  // once capacity_ rows are kept, or raised: the worst of them
};

}  // namespace counterpoint::report
