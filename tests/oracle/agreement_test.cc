// The program's search and assembly against the straightforward versions,
// record for record and in order, on seeded random melody lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <vector>

#include "assembly/three_part_assembly.h"
#include "search/counterpoint_search.h"
#include "support/as_written.h"
#include "support/random_melodies.h"
#include "support/straightforward.h"

namespace counterpoint {
namespace {

using testing::copiedMelodies;
using testing::extremeMelodies;
using testing::randomMelodies;
using testing::tinyMelodies;
using testing::tonalWalk;
using testing::transposed;

// Appends each batch of the search to records.
TwoPartBatchSink collectInto(std::vector<TwoPartCounterpoint>& records) {
  return [&records](std::span<const TwoPartCounterpoint> batch) {
    records.insert(records.end(), batch.begin(), batch.end());
  };
}

std::vector<TwoPartCounterpoint> fastSearch(const MelodyList& melodies, int32_t minLength) {
  std::vector<TwoPartCounterpoint> found;
  findTwoPartCounterpoints(melodies, minLength, collectInto(found));
  return found;
}

TEST(Agreement, SearchAndAssemblyMatchTheStraightforwardVersions) {
  std::mt19937 rng(20261213);
  std::uniform_int_distribution<int32_t> minLength(-2, 6);
  int assemblies = 0;
  for (int round = 0; round < 400; ++round) {
    const int32_t length = minLength(rng);
    // Below one note every alignment passes and starts run past the end:
    // keep those lists small enough for the scanning assembly.
    const MelodyList melodies = length > 2   ? randomMelodies(rng, 4, 12)
                                : length > 0 ? randomMelodies(rng, 3, 8)
                                             : randomMelodies(rng, 2, 3 + length);
    const std::vector<TwoPartCounterpoint> found = fastSearch(melodies, length);
    const std::vector<TwoPartCounterpoint> expected = oracle::findTwoPartCounterpoints(melodies, length);
    ASSERT_EQ(found, expected) << "round " << round;

    if (found.size() > 2000) continue;  // the scanning assembly is cubic
    ++assemblies;
    std::vector<ThreePartCounterpoint> assembled;
    assembleThreePart(found, [&](const ThreePartCounterpoint& r) { assembled.push_back(r); });
    ASSERT_EQ(assembled, oracle::assembleThreePart(expected)) << "round " << round;
  }
  EXPECT_GT(assemblies, 300);
}

std::vector<ThreePartCounterpoint> fastAssembly(const std::vector<TwoPartCounterpoint>& records, GroupLookup lookup) {
  TwoPartStore store;
  for (const TwoPartCounterpoint& record : records) store.add(record);
  store.finish();
  std::vector<ThreePartCounterpoint> assembled;
  assembleThreePart(
      store, [&](const ThreePartCounterpoint& r) { assembled.push_back(r); }, lookup);
  return assembled;
}

// Every shape against the straightforward versions, record for record and
// in order; the assembly with both ways of finding the inner start pairs.
TEST(Agreement, ShapesMatchTheStraightforwardVersions) {
  std::mt19937 rng(4);
  std::uniform_int_distribution<int32_t> minLength(-2, 6);
  std::uniform_int_distribution<int> shape(0, 3);
  for (int round = 0; round < 300; ++round) {
    const int32_t length = minLength(rng);
    const int kind = shape(rng);
    const MelodyList melodies = kind == 0   ? extremeMelodies(rng)
                                : kind == 1 ? tinyMelodies(rng)
                                : kind == 2 ? copiedMelodies(rng, length > 0 ? 10 : 3)
                                            : randomMelodies(rng, 3, length > 0 ? 10 : 3);
    const std::vector<TwoPartCounterpoint> expected = oracle::findTwoPartCounterpoints(melodies, length);
    ASSERT_EQ(fastSearch(melodies, length), expected) << "round " << round;
    if (expected.size() > 1500) continue;  // the scanning assembly is cubic
    const std::vector<ThreePartCounterpoint> assembled = oracle::assembleThreePart(expected);
    ASSERT_EQ(fastAssembly(expected, GroupLookup::byTable), assembled) << "round " << round;
    ASSERT_EQ(fastAssembly(expected, GroupLookup::byMerge), assembled) << "round " << round;
  }
}

// Tunes of narrow range whose last notes leap together by up to a million
// semitones and back: every start lies in the narrow part, and the
// products of the leaps leave the 32-bit range and wrap, so that moving in
// step is no longer similar motion.
TEST(Agreement, NarrowTunesWithWideLastStepsMatchTheStraightforwardSearch) {
  std::mt19937 rng(6);
  std::uniform_int_distribution<int> count(1, 4), step(-3, 3), leap(0, 3), minLength(3, 8);
  static constexpr int32_t leaps[] = {1 << 20, -(1 << 17), 46341, -65536};
  for (int round = 0; round < 30; ++round) {
    MelodyList melodies(count(rng));
    const int32_t length = minLength(rng);
    std::vector<int32_t> tail;
    while (static_cast<int32_t>(tail.size()) + 2 < length) {  // all starts before the leaps
      const int32_t by = leaps[leap(rng)];
      tail.insert(tail.end(), {by, wrapNeg(by)});
    }
    for (Melody& melody : melodies) {
      Pitch pitch = 60;
      for (int k = 0; k < 14; ++k, pitch = wrapAdd(pitch, step(rng))) melody.push_back(pitch);
      for (int32_t by : tail) melody.push_back(pitch = wrapAdd(pitch, by));
    }
    ASSERT_EQ(fastSearch(melodies, length), oracle::findTwoPartCounterpoints(melodies, length)) << "round " << round;
  }
}

// Lists of many melodies at minimum lengths of two to seventeen notes:
// hundreds of starts laid out side by side, melodies whose starts cross
// from one block of starts to the next, ranges just inside and just
// outside what is laid out (those melodies searched pair by pair, in
// between the others), a melody against itself; the table whole and in
// parts of one melody or a few.
TEST(Agreement, ManyNarrowMelodiesMatchTheStepByStepSearch) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> count(12, 40), notes(2, 70), kind(0, 9);
  for (int32_t minLength : {2, 3, 5, 8, 12, 16, 17}) {
    MelodyList melodies(count(rng));
    for (Melody& melody : melodies) {
      melody = tonalWalk(rng, notes(rng), 40 + kind(rng));
      const int k = kind(rng);
      if (melody.empty() || k > 1) continue;
      // A range of exactly 96 semitones or of 97.
      const auto [low, high] = std::minmax_element(melody.begin(), melody.end());
      melody[static_cast<size_t>(high - melody.begin())] = *low + 96 + k;
    }
    std::vector<TwoPartCounterpoint> expected;
    oracle::findTwoPartCounterpointsAsWritten(melodies, minLength,
                                              [&](const TwoPartCounterpoint& r) { expected.push_back(r); });
    ASSERT_EQ(fastSearch(melodies, minLength), expected) << "minLength " << minLength;
    for (size_t tableBytes : {1, 100'000}) {
      std::vector<TwoPartCounterpoint> found;
      findTwoPartCounterpointsWithin(melodies, minLength, tableBytes, collectInto(found));
      ASSERT_EQ(found, expected) << "minLength " << minLength << ", table of " << tableBytes << " bytes";
    }
  }
}

// The table at minimum lengths beyond sixteen notes, up to the longest it
// holds and one past it: many stepwise tunes with starts crossing from one
// block of starts to the next, some copies of an earlier tune (the same,
// or transposed so that the two run in parallel for their whole length),
// some near either end of the 32-bit range so that the offsets between
// melodies wrap; the table whole and in parts of one melody or a few.
TEST(Agreement, LongMinimumLengthsOnManyTunesMatchTheStepByStepSearch) {
  std::mt19937 rng(8);
  std::uniform_int_distribution<int> count(20, 40), kind(0, 5), shift(-12, 12);
  for (int32_t minLength : {17, 20, 24, 32, 40, 64, 65}) {
    std::uniform_int_distribution<int> notes(minLength - 2, minLength + 30);
    MelodyList melodies(count(rng));
    for (size_t m = 0; m < melodies.size(); ++m) {
      const int k = kind(rng);
      if (k == 0 && m > 0) {
        melodies[m] = transposed(melodies[std::uniform_int_distribution<size_t>(0, m - 1)(rng)], shift(rng));
        continue;
      }
      const Pitch base = k == 1 ? INT32_MAX - 40 : k == 2 ? INT32_MIN + 2 : 40 + k;
      melodies[m] = tonalWalk(rng, notes(rng), base);
    }
    std::vector<TwoPartCounterpoint> expected;
    oracle::findTwoPartCounterpointsAsWritten(melodies, minLength,
                                              [&](const TwoPartCounterpoint& r) { expected.push_back(r); });
    ASSERT_EQ(fastSearch(melodies, minLength), expected) << "minLength " << minLength;
    for (size_t tableBytes : {1, 1'000'000}) {
      std::vector<TwoPartCounterpoint> found;
      findTwoPartCounterpointsWithin(melodies, minLength, tableBytes, collectInto(found));
      ASSERT_EQ(found, expected) << "minLength " << minLength << ", table of " << tableBytes << " bytes";
    }
  }
}

// Longer melodies and minimum lengths: the sweeps that skip along long
// windows, split diagonals whose offsets spread wide and work in bands of
// first starts; the walks along diagonals that end whole runs of equal
// copies at once, at one note, at two and far beyond, and a minimum length
// one above the longest melody. Checked against the search that measures every alignment
// step by step, itself checked against the straightforward one above.
TEST(Agreement, LongPassagesMatchTheStepByStepSearch) {
  std::mt19937 rng(5);
  struct Case {
    int notes;
    int32_t minLength;
  };
  const Case cases[] = {{40, 17},  {40, 24}, {60, 30}, {48, 2},   {48, 9},
                        {290, 20}, {70, 1},  {90, 2},  {240, 90}, {150, 151}};
  for (const Case& c : cases) {
    MelodyList melodies = copiedMelodies(rng, c.notes);
    // Leaps of more than four octaves spread the offsets along a diagonal.
    Melody leaping = tonalWalk(rng, c.notes, 0);
    for (size_t k = 3; k < leaping.size(); k += 7) leaping[k] += k % 2 ? 60 : -60;
    melodies.push_back(leaping);
    melodies.push_back(transposed(leaping, 5));

    std::vector<TwoPartCounterpoint> expected;
    oracle::findTwoPartCounterpointsAsWritten(melodies, c.minLength,
                                              [&](const TwoPartCounterpoint& r) { expected.push_back(r); });
    ASSERT_EQ(fastSearch(melodies, c.minLength), expected) << c.notes << " notes, minLength " << c.minLength;
    if (expected.size() > 20000) continue;  // the hash-set assembly is quadratic
    std::vector<ThreePartCounterpoint> assembled;
    oracle::assembleThreePartWithKeySet(expected, [&](const ThreePartCounterpoint& r) { assembled.push_back(r); });
    EXPECT_EQ(fastAssembly(expected, GroupLookup::byTable), assembled) << c.notes << " notes";
    EXPECT_EQ(fastAssembly(expected, GroupLookup::byMerge), assembled) << c.notes << " notes";
    std::vector<ThreePartCounterpoint> byFirstVoice;
    oracle::assembleThreePartByFirstVoice(expected, [&](const ThreePartCounterpoint& r) { byFirstVoice.push_back(r); });
    EXPECT_EQ(byFirstVoice, assembled) << c.notes << " notes";
  }
}

}  // namespace
}  // namespace counterpoint
