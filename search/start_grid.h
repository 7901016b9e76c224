// One bit per start pair of a band of first-voice starts: the start pairs
// that still need an exact measurement.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace counterpoint {

class StartGrid {
 public:
  // rows first-voice starts from firstRow on, against second-voice starts
  // 0 to columns - 1; all bits clear.
  void reset(int64_t firstRow, int64_t rows, int64_t columns) {
    firstRow_ = firstRow;
    rows_ = rows;
    wordsPerRow_ = (columns + 63) / 64;
    words_.assign(static_cast<size_t>(rows * wordsPerRow_), 0);
  }

  void mark(int64_t firstStart, int64_t secondStart) {
    words_[index(firstStart, secondStart)] |= uint64_t{1} << (secondStart % 64);
  }

  int64_t firstRow() const { return firstRow_; }
  int64_t endRow() const { return firstRow_ + rows_; }

  // Calls visit(secondStart) for each marked start pair of a row, in
  // ascending order.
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

  int64_t firstRow_ = 0, rows_ = 0, wordsPerRow_ = 0;
  std::vector<uint64_t> words_;
};

}  // namespace counterpoint
