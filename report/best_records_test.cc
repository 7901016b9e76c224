#include "report/best_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace counterpoint::report {
namespace {

// The kept records as (name, position), best first.
std::vector<std::pair<char, uint64_t>> kept(const BestRecords<char>& best) {
  std::vector<std::pair<char, uint64_t>> result;
  for (const auto& entry : best.best()) result.emplace_back(entry.row, entry.position);
  return result;
}

TEST(BestRecords, KeepsTheLongestAndOfEqualOnesTheEarliest) {
  // name, rank
  const std::vector<std::pair<char, int32_t>> stream = {{'a', 3}, {'b', 5}, {'c', 3}, {'d', 5},
                                                        {'e', 4}, {'f', 5}, {'g', 2}, {'h', 4}};
  const struct {
    size_t capacity;
    std::vector<std::pair<char, uint64_t>> expected;
  } cases[] = {
      {0, {}},
      {1, {{'b', 1}}},
      {3, {{'b', 1}, {'d', 3}, {'f', 5}}},
      {5, {{'b', 1}, {'d', 3}, {'f', 5}, {'e', 4}, {'h', 7}}},
      {100, {{'b', 1}, {'d', 3}, {'f', 5}, {'e', 4}, {'h', 7}, {'a', 0}, {'c', 2}, {'g', 6}}},
  };
  for (const auto& c : cases) {
    BestRecords<char> best(c.capacity);
    uint64_t position = 0;
    for (const auto& [name, rank] : stream) best.add(name, rank, position++);
    EXPECT_EQ(best.seen(), stream.size());
    EXPECT_EQ(kept(best), c.expected) << "capacity " << c.capacity;
  }
}

TEST(BestRecords, AgreesWithSortingTheWholeStream) {
  // A long stream with many ties: the kept ones are the head of a stable
  // sort by rank, longest first.
  std::vector<int32_t> ranks;
  uint32_t state = 12345;
  for (int i = 0; i < 5000; ++i) {
    state = state * 1103515245u + 12345u;
    ranks.push_back(static_cast<int32_t>((state >> 16) % 40));
  }
  std::vector<uint64_t> order(ranks.size());
  for (uint64_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](uint64_t a, uint64_t b) { return ranks[a] > ranks[b]; });
  for (const size_t capacity : {1u, 37u, 1000u, 4999u}) {
    BestRecords<int32_t> best(capacity);
    for (uint64_t i = 0; i < ranks.size(); ++i) best.add(ranks[i], ranks[i], i);
    const auto kept = best.best();
    ASSERT_EQ(kept.size(), capacity);
    for (size_t i = 0; i < capacity; ++i) EXPECT_EQ(kept[i].position, order[i]) << capacity << " at " << i;
    // Offered in another order (as slices of a run are taken over), the
    // same are kept; take hands them over best first.
    BestRecords<uint64_t> backwards(capacity);
    for (uint64_t i = ranks.size(); i-- > 0;) backwards.add(i, ranks[i], i);
    const std::vector<uint64_t> expected(order.begin(), order.begin() + static_cast<ptrdiff_t>(capacity));
    EXPECT_EQ(backwards.take(), expected) << capacity;
    EXPECT_TRUE(backwards.best().empty());
  }
}

}  // namespace
}  // namespace counterpoint::report
