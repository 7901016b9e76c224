// The motion of two voices into a simultaneity, from their melodic steps.
#pragma once

#include "core/types.h"
#include "core/wrapping.h"

namespace counterpoint {

// The sign of the wrapped 32-bit product of the two steps: +1 similar
// motion, -1 contrary, 0 when either voice keeps its pitch. Beyond the
// 32-bit range the sign of the wrapped product decides.
constexpr MotionCode motionOf(int32_t firstStep, int32_t secondStep) {
  const int32_t product = wrapMul(firstStep, secondStep);
  return (product > 0) - (product < 0);
}

}  // namespace counterpoint
