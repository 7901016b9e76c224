#include "assembly/three_part_assembly.h"

#include <gtest/gtest.h>

#include <utility>

namespace counterpoint {
namespace {

std::vector<ThreePartCounterpoint> assemble(const std::vector<TwoPartCounterpoint>& records) {
  std::vector<ThreePartCounterpoint> results;
  assembleThreePart(records, [&](const ThreePartCounterpoint& r) { results.push_back(r); });
  return results;
}

using Results = std::vector<ThreePartCounterpoint>;

TEST(AssembleThreePart, WorkedExamples) {
  EXPECT_EQ(assemble({}), Results{});
  EXPECT_EQ(assemble({{0, 1, 0, 2, 5, 4}, {0, 2, 0, 0, 8, 4}, {1, 2, 2, 0, 4, 4}}),
            (Results{{0, 1, 2, 0, 2, 0, 5, 8}}));
  EXPECT_EQ(
      assemble({{0, 1, 0, 0, 5, 3},
                {0, 1, 0, 0, 9, 3},
                {0, 2, 0, 0, 4, 3},
                {0, 2, 0, 0, 8, 3},
                {1, 0, 0, 0, 5, 3},
                {1, 2, 0, 0, 4, 3},
                {1, 2, 0, 0, 8, 3},
                {2, 0, 0, 0, 6, 3},
                {2, 1, 0, 0, 6, 3},
                {2, 1, 0, 0, 10, 3}}),
      (Results{
          {0, 1, 2, 0, 0, 0, 5, 8}, {0, 2, 1, 0, 0, 0, 4, 9}, {1, 0, 2, 0, 0, 0, 5, 8}, {2, 0, 1, 0, 0, 0, 6, 10}}));
}

// Records of one start pair share an entry: for each outer interval in
// turn, the inner records come in search order, and each inner interval is
// checked against the upper pair at its own interval.
TEST(AssembleThreePart, AllIntervalsOfAStartPairAtOnce) {
  const std::vector<TwoPartCounterpoint> records{{0, 1, 0, 0, 4, 3}, {0, 1, 0, 0, 5, 3}, {0, 2, 0, 0, 5, 3},
                                                 {0, 2, 0, 0, 8, 3}, {0, 2, 0, 1, 8, 3}, {1, 2, 0, 0, 1, 3},
                                                 {1, 2, 0, 0, 4, 3}, {1, 2, 0, 0, 5, 3}, {1, 2, 0, 1, 4, 3}};
  EXPECT_EQ(
      assemble(records),
      (Results{
          {0, 1, 2, 0, 0, 0, 4, 8}, {0, 1, 2, 0, 0, 0, 5, 5}, {0, 1, 2, 0, 0, 0, 5, 8}, {0, 1, 2, 0, 0, 1, 5, 8}}));
}

// Outer records come in search order although the store keeps them grouped
// by first start: (0,1,1,...) before (0,2,0,...).
TEST(AssembleThreePart, OuterRecordsInSearchOrder) {
  const std::vector<TwoPartCounterpoint> records{{0, 1, 0, 0, 4, 3}, {0, 1, 1, 0, 4, 3}, {0, 2, 0, 0, 4, 3},
                                                 {0, 2, 1, 0, 4, 3}, {1, 2, 0, 0, 1, 3}, {2, 1, 0, 0, 1, 3}};
  EXPECT_EQ(
      assemble(records),
      (Results{
          {0, 1, 2, 0, 0, 0, 4, 4}, {0, 1, 2, 1, 0, 0, 4, 4}, {0, 2, 1, 0, 0, 0, 4, 4}, {0, 2, 1, 1, 0, 0, 4, 4}}));
}

// Melody numbers far beyond the entries held, or starts so high that the
// cells of two melodies no longer fit 32 bits: no cells are numbered, and
// the groups are matched by merging, also when the table is asked for.
TEST(AssembleThreePart, VoicesBeyondTheCellRange) {
  constexpr int32_t high = INT32_MAX - 1;
  const std::vector<std::pair<std::vector<TwoPartCounterpoint>, Results>> cases{
      {{{0, 1, 0, 0, 4, 3}, {0, high, 0, 2, 4, 3}, {1, high, 0, 2, 1, 3}}, {{0, 1, high, 0, 0, 2, 4, 4}}},
      {{{0, 1, 0, INT32_MAX, 4, 3}, {0, 2, 0, INT32_MAX, 4, 3}, {1, 2, 0, 0, 1, 3}}, {}},
  };
  for (const auto& [records, expected] : cases) {
    TwoPartStore store;
    for (const TwoPartCounterpoint& record : records) store.add(record);
    store.finish();
    ASSERT_FALSE(store.hasCells());
    EXPECT_EQ(assemble(records), expected);
    Results byTable;
    assembleThreePart(
        store, [&](const ThreePartCounterpoint& r) { byTable.push_back(r); }, GroupLookup::byTable);
    EXPECT_EQ(byTable, expected);
  }
}

}  // namespace
}  // namespace counterpoint
