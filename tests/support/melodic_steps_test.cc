#include "support/melodic_steps.h"

#include <gtest/gtest.h>

namespace counterpoint::oracle {
namespace {

using Codes = std::vector<int32_t>;

TEST(MelodicSteps, DifferencesAfterALeadingZero) {
  EXPECT_EQ(melodicSteps({}), Codes{0});
  EXPECT_EQ(melodicSteps({60}), Codes{0});
  EXPECT_EQ(melodicSteps({60, 62, 59, 59}), (Codes{0, 2, -3, 0}));
  EXPECT_EQ(melodicSteps({INT32_MAX, INT32_MIN}), (Codes{0, 1}));
}

TEST(IntervalCourse, RunningSumFromTheStartInterval) {
  EXPECT_EQ(intervalCourse({60, 62, 64}, {67, 65, 64}, 8), (Codes{8, 8, 4, 1}));
  EXPECT_EQ(intervalCourse({60, 62, 64}, {50, 48, 47}, 8), (Codes{8, 8, 4, 1}));
  EXPECT_EQ(intervalCourse({60, 62}, {55, 57, 59}, 1), (Codes{1, 1, 1}));
  EXPECT_EQ(intervalCourse({}, {60, 62}, 5), (Codes{5, 5}));
  EXPECT_EQ(intervalCourse({}, {}, 5), (Codes{5, 5}));
  EXPECT_EQ(intervalCourse({0, INT32_MIN}, {0, INT32_MAX}, 1), (Codes{1, 1, 0}));
}

}  // namespace
}  // namespace counterpoint::oracle
