#include "rules/step_check.h"

#include "core/wrapping.h"

namespace counterpoint {

int32_t countAdmissibleSteps(std::span<const PairStep> steps, int32_t startValue) {
  int32_t count = startValue;
  for (PairStep step : steps) {
    if (isForbiddenStep(step)) break;
    count = wrapAdd(count, 1);
  }
  return count;
}

}  // namespace counterpoint
