#include "notation/listing.h"

#include <gtest/gtest.h>

#include <vector>

namespace counterpoint {
namespace {

TEST(FormatResultList, WritesRecordsWithoutBlanks) {
  EXPECT_EQ(formatResultList(std::vector<TwoPartCounterpoint>{}), "[]");
  EXPECT_EQ(formatResultList(std::vector<TwoPartCounterpoint>{{0, 1, 0, 2, 8, 5}}), "[(0,1,0,2,8,5)]");
  EXPECT_EQ(formatResultList(std::vector<ThreePartCounterpoint>{{0, 1, 2, 0, 2, 0, 5, 8},
                                                                {INT32_MIN, INT32_MAX, -1, 0, 10, -10, 7, 9}}),
            "[(0,1,2,0,2,0,5,8),(-2147483648,2147483647,-1,0,10,-10,7,9)]");
}

}  // namespace
}  // namespace counterpoint
