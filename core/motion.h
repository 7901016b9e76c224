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

// +1 for a step up, -1 down, 0 for a repeated note. Where the product of
// two steps stays within 32 bits, motionOf is the product of their
// directions.
constexpr int directionOf(int64_t step) { return (step > 0) - (step < 0); }

}  // namespace counterpoint
