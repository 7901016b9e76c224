// A slice of a run's work: the results whose first melody lies in a range.
// Both listings are ordered by first melody first, so the listings of the
// slices of a run, taken in order, make up the run's listings; the second
// and third voices of a slice's results are any melodies.
#pragma once

#include <cstdint>

namespace counterpoint {

// The first melodies from begin up to, not including, end.
struct FirstMelodyRange {
  int32_t begin = 0;
  int32_t end = 0;

  bool contains(int32_t melody) const { return melody >= begin && melody < end; }
  bool empty() const { return end <= begin; }
  friend bool operator==(const FirstMelodyRange&, const FirstMelodyRange&) = default;
};

}  // namespace counterpoint
