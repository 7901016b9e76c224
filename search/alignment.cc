#include "search/alignment.h"

#include <algorithm>

#include "core/wrapping.h"
#include "rules/step_check.h"

namespace counterpoint {

namespace {

MotionCode signOf(int32_t value) { return (value > 0) - (value < 0); }

}  // namespace

int32_t alignmentLength(const Melody& first, const Melody& second, int64_t firstStart,
                        int64_t secondStart, IntervalCode startInterval) {
  const int64_t firstRemainder = std::max<int64_t>(0, static_cast<int64_t>(first.size()) - firstStart);
  const int64_t secondRemainder =
      std::max<int64_t>(0, static_cast<int64_t>(second.size()) - secondStart);
  const int64_t n = std::min(firstRemainder, secondRemainder);
  if (n == 0) return isForbiddenStep({0, startInterval}) ? 0 : 1;

  const Pitch* a = first.data() + firstStart;
  const Pitch* b = second.data() + secondStart;
  const int32_t startOffset = wrapSub(b[0], a[0]);
  int32_t length = 0;
  for (int64_t t = 0; t < n; ++t) {
    const MotionCode motion =
        t == 0 ? 0 : signOf(wrapMul(wrapSub(a[t], a[t - 1]), wrapSub(b[t], b[t - 1])));
    const IntervalCode interval = wrapAdd(startInterval, wrapSub(wrapSub(b[t], a[t]), startOffset));
    if (isForbiddenStep({motion, interval})) break;
    ++length;
  }
  return length;
}

}  // namespace counterpoint
