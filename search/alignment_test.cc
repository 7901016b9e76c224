#include "search/alignment.h"

#include <gtest/gtest.h>

namespace counterpoint {
namespace {

struct AlignmentCase {
  Melody first, second;
  int64_t firstStart, secondStart;
  IntervalCode startInterval;
  int32_t length;
};

TEST(AlignmentLength, MeasuresUpToTheFirstForbiddenStep) {
  const AlignmentCase cases[] = {
      {{0, 2, 4}, {4, 5, 7}, 0, 0, 5, 3},
      {{0, 2}, {7, 9}, 0, 0, 8, 1},  // similar motion into a fifth
      {{0, 2}, {7, 9}, 0, 0, 4, 2},
      {{2, 0}, {0, 2}, 0, 0, 4, 2},  // contrary motion into a fifth
      {{0, 0}, {4, 7}, 0, 0, 1, 2},
      {{0, 2, 4, 5}, {0, 2}, 0, 0, 4, 2},
      {{9, 0, 2, 4}, {1, 1, 4, 5, 7}, 1, 2, 5, 3},
      {{0, 2, 4}, {0, 2, 4}, 0, 0, 2, 0},
      {{0, 2, 4}, {0, 2, 4}, 3, 0, 1, 1},  // past the end: one step (0, 1)
      {{0, 2, 4}, {0, 2, 4}, 0, 7, 12, 0},
      {{}, {}, 0, 0, 13, 1},
      // The motion is the sign of the wrapped product: 65536 * 65536 wraps to 0.
      // Parallel octaves in name only: oblique motion, so the passage goes on.
      {{0, 65536, 131072}, {0, 65536, 131072}, 0, 0, 13, 3},
      {{0, INT32_MIN}, {0, INT32_MIN}, 0, 0, 1, 2},
      {{0, 1}, {0, 1}, 0, 0, 1, 1},
  };
  for (const AlignmentCase& c : cases)
    EXPECT_EQ(alignmentLength(c.first, c.second, c.firstStart, c.secondStart, c.startInterval), c.length)
        << c.firstStart << "," << c.secondStart << "," << c.startInterval;
}

TEST(AlignmentLength, StartIntervalsForbiddenAtTheFirstNote) {
  for (IntervalCode c = 1; c <= 13; ++c) {
    const bool forbidden = c == 2 || c == 3 || c == 7 || c == 11 || c == 12;
    EXPECT_EQ(alignmentLength({0, 1}, {5, 9}, 0, 0, c) == 0, forbidden) << c;
    EXPECT_EQ(alignmentLength({0}, {5}, 5, 9, c), forbidden ? 0 : 1) << c;
  }
}

}  // namespace
}  // namespace counterpoint
