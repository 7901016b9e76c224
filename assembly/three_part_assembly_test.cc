#include "assembly/three_part_assembly.h"

#include <gtest/gtest.h>

#include <array>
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

// The tag a test gives a record of that length: wide tags use their upper
// half too.
uint64_t testTag(KeptTags kept, int32_t length) {
  const auto tag = static_cast<uint64_t>(length);
  return kept == KeptTags::wide ? tag | tag << 35 : tag;
}

// A store that keeps tags gives back, for each pair of a result's voices,
// the tag of its record (made from its length), found where the assembly
// holds it: by the table and by the merge alike, narrow tags and wide.
TEST(AssembleThreePart, HeldPairsGiveTheTagsOfAllThreePairs) {
  const std::vector<TwoPartCounterpoint> records{{0, 1, 0, 0, 4, 7}, {0, 1, 0, 0, 5, 3}, {0, 2, 0, 0, 5, 9},
                                                 {0, 2, 0, 0, 8, 4}, {0, 2, 0, 1, 8, 6}, {1, 2, 0, 0, 1, 5},
                                                 {1, 2, 0, 0, 4, 8}, {1, 2, 0, 0, 5, 2}, {1, 2, 0, 1, 4, 11}};
  const auto lengthOfRecord = [&](int32_t f, int32_t s, int32_t fs, int32_t ss, IntervalCode c) {
    for (const TwoPartCounterpoint& r : records)
      if (r.firstMelody == f && r.secondMelody == s && r.firstStart == fs && r.secondStart == ss &&
          r.startInterval == c)
        return r.length;
    return -1;
  };
  for (const KeptTags kept : {KeptTags::narrow, KeptTags::wide}) {
    TwoPartStore store(0, kept);
    for (const TwoPartCounterpoint& record : records) store.add(record, testTag(kept, record.length));
    store.finish();
    for (const GroupLookup lookup : {GroupLookup::byTable, GroupLookup::byMerge}) {
      size_t results = 0;
      assembleThreePart(
          store,
          [&](const ThreePartCounterpoint& r, const HeldPairs& held) {
            ++results;
            const std::array<uint64_t, 3> found = {
                tagOf(held.outerGroup, held.outer, r.secondInterval),
                tagOf(held.outerGroup, held.inner, r.thirdInterval),
                tagOf(held.upperGroup, held.upper, r.thirdInterval - r.secondInterval + 1)};
            const std::array<int32_t, 3> listed = {
                lengthOfRecord(r.firstMelody, r.secondMelody, r.firstStart, r.secondStart, r.secondInterval),
                lengthOfRecord(r.firstMelody, r.thirdMelody, r.firstStart, r.thirdStart, r.thirdInterval),
                lengthOfRecord(r.secondMelody, r.thirdMelody, r.secondStart, r.thirdStart,
                               r.thirdInterval - r.secondInterval + 1)};
            for (size_t p = 0; p < 3; ++p) EXPECT_EQ(found[p], testTag(kept, listed[p])) << p;
          },
          lookup);
      EXPECT_EQ(results, 4u);
    }
  }
}

// Many outer start pairs, so that the held pairs are read in several
// batches: the results come in the same order as without them, each with
// its own pairs' tags.
TEST(AssembleThreePart, HeldPairsKeepOrderAndTagsAcrossBatches) {
  std::vector<TwoPartCounterpoint> records;
  const auto lengthOf = [](int32_t f, int32_t s, int32_t fs, int32_t ss, IntervalCode c) {
    return 2 + (f * 7 + s * 5 + fs * 3 + ss * 11 + c) % 9;
  };
  for (int32_t f = 0; f < 3; ++f)
    for (int32_t s = 0; s < 4; ++s)
      for (int32_t fs = 0; fs < 6; ++fs)
        for (int32_t ss = 0; ss < 6; ++ss)
          for (const IntervalCode c : {1, 4, 5, 8})
            if ((fs + ss + c) % 3 != 0) records.push_back({f, s, fs, ss, c, lengthOf(f, s, fs, ss, c)});
  for (const KeptTags kept : {KeptTags::narrow, KeptTags::wide}) {
    TwoPartStore store(0, kept);
    for (const TwoPartCounterpoint& record : records) store.add(record, testTag(kept, record.length));
    store.finish();
    for (const GroupLookup lookup : {GroupLookup::byTable, GroupLookup::byMerge}) {
      Results plain, held;
      assembleThreePart(
          store, [&](const ThreePartCounterpoint& r) { plain.push_back(r); }, lookup);
      assembleThreePart(
          store,
          [&](const ThreePartCounterpoint& r, const HeldPairs& pairs) {
            held.push_back(r);
            EXPECT_EQ(
                tagOf(pairs.outerGroup, pairs.outer, r.secondInterval),
                testTag(kept, lengthOf(r.firstMelody, r.secondMelody, r.firstStart, r.secondStart, r.secondInterval)));
            EXPECT_EQ(
                tagOf(pairs.outerGroup, pairs.inner, r.thirdInterval),
                testTag(kept, lengthOf(r.firstMelody, r.thirdMelody, r.firstStart, r.thirdStart, r.thirdInterval)));
            const IntervalCode upper = r.thirdInterval - r.secondInterval + 1;
            EXPECT_EQ(tagOf(pairs.upperGroup, pairs.upper, upper),
                      testTag(kept, lengthOf(r.secondMelody, r.thirdMelody, r.secondStart, r.thirdStart, upper)));
          },
          lookup);
      EXPECT_GT(plain.size(), 4 * heldPairsBatch);
      EXPECT_EQ(held, plain);
    }
  }
}

}  // namespace
}  // namespace counterpoint
