// One bit per start pair of a band of first-voice starts: the start pairs
// that still need an exact measurement, each with a slot of its own. Slots
// count the marked start pairs row by row, so that lengths found in any
// order can be read back in search order.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace counterpoint {

// A marked start pair and the start intervals that may reach the minimum
// length there (bit c - lowestStartInterval); the others certainly do not.
struct MarkedStart {
  int32_t firstStart;
  int32_t secondStart;
  uint32_t intervals;
};

class StartGrid {
 public:
  // rows first-voice starts from firstRow on, against second-voice starts
  // 0 to columns - 1; nothing marked.
  void reset(int64_t firstRow, int64_t rows, int64_t columns) {
    firstRow_ = firstRow;
    rows_ = rows;
    columns_ = columns;
    wordsPerRow_ = (columns + 63) / 64;
    words_.assign(static_cast<size_t>(rows * wordsPerRow_), 0);
    marks_.clear();
  }

  // Marks a start pair not yet marked.
  void mark(int64_t firstStart, int64_t secondStart, uint32_t intervals) {
    words_[index(firstStart, secondStart)] |= uint64_t{1} << (secondStart % 64);
    marks_.push_back({static_cast<int32_t>(firstStart), static_cast<int32_t>(secondStart), intervals});
  }

  // Marks starts, none marked yet, diagonal by diagonal. The starts of each
  // diagonal must come in ascending order, the diagonals in any.
  void markByDiagonal(std::span<const MarkedStart> starts) {
    diagonalCounts_.assign(static_cast<size_t>(rows_ + columns_), 0);
    const auto diagonalIndex = [&](const MarkedStart& m) {
      return static_cast<size_t>(m.firstStart - firstRow_ - m.secondStart + columns_ - 1);
    };
    for (const MarkedStart& m : starts) ++diagonalCounts_[diagonalIndex(m)];
    uint32_t sum = 0;
    for (uint32_t& count : diagonalCounts_) sum += std::exchange(count, sum);
    sorted_.resize(starts.size());
    for (const MarkedStart& m : starts) sorted_[diagonalCounts_[diagonalIndex(m)]++] = m;
    for (const MarkedStart& m : sorted_) mark(m.firstStart, m.secondStart, m.intervals);
  }

  int64_t firstRow() const { return firstRow_; }
  int64_t endRow() const { return firstRow_ + rows_; }

  // The marked start pairs in the order they were marked.
  std::span<const MarkedStart> marks() const { return marks_; }

  // After the last mark: slots()[k] is the slot of marks()[k], its rank
  // among all marked start pairs in row order.
  std::span<const uint32_t> assignSlots() {
    rankBefore_.resize(words_.size());
    uint32_t rank = 0;
    for (size_t w = 0; w < words_.size(); ++w) {
      rankBefore_[w] = rank;
      rank += static_cast<uint32_t>(std::popcount(words_[w]));
    }
    slots_.resize(marks_.size());
    for (size_t k = 0; k < marks_.size(); ++k) {
      const size_t w = index(marks_[k].firstStart, marks_[k].secondStart);
      const uint64_t below = (uint64_t{1} << (marks_[k].secondStart % 64)) - 1;
      slots_[k] = rankBefore_[w] + static_cast<uint32_t>(std::popcount(words_[w] & below));
    }
    return slots_;
  }

  // Calls visit(secondStart) for each marked start pair of a row, in
  // ascending order, that is in slot order.
  template <typename Visit>
  void forEachMarked(int64_t firstStart, Visit&& visit) const {
    const size_t row = index(firstStart, 0);
    for (int64_t w = 0; w < wordsPerRow_; ++w)
      for (uint64_t bits = words_[row + static_cast<size_t>(w)]; bits != 0; bits &= bits - 1)
        visit(w * 64 + std::countr_zero(bits));
  }

 private:
  size_t index(int64_t firstStart, int64_t secondStart) const {
    return static_cast<size_t>((firstStart - firstRow_) * wordsPerRow_ + secondStart / 64);
  }

  int64_t firstRow_ = 0, rows_ = 0, columns_ = 0, wordsPerRow_ = 0;
  std::vector<uint64_t> words_;
  std::vector<MarkedStart> marks_, sorted_;
  std::vector<uint32_t> diagonalCounts_;
  std::vector<uint32_t> rankBefore_, slots_;
};

}  // namespace counterpoint
