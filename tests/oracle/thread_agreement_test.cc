// The listings written by several threads, and by shards that each hold
// only their own results, against the program's listings on one thread,
// byte for byte, on seeded random melody lists.
#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <vector>

#include "assembly/three_part_assembly.h"
#include "notation/listing.h"
#include "parallel/slice_plan.h"
#include "parallel/threaded_listings.h"
#include "search/counterpoint_search.h"
#include "support/random_melodies.h"

namespace counterpoint {
namespace {

using testing::copiedMelodies;
using testing::extremeMelodies;
using testing::randomMelodies;
using testing::tinyMelodies;

struct Listings {
  std::string twoPart, threePart;  // between the brackets
  friend bool operator==(const Listings&, const Listings&) = default;
};

void PrintTo(const Listings& listings, std::ostream* os) {
  *os << "[" << listings.twoPart << "]\n[" << listings.threePart << "]";
}

std::string between(const std::string& listing) { return listing.substr(1, listing.size() - 2); }

Listings onOneThread(const MelodyList& melodies, int32_t minLength) {
  std::vector<TwoPartCounterpoint> twoPart;
  findTwoPartCounterpoints(melodies, minLength, [&](std::span<const TwoPartCounterpoint> batch) {
    twoPart.insert(twoPart.end(), batch.begin(), batch.end());
  });
  std::vector<ThreePartCounterpoint> threePart;
  assembleThreePart(twoPart, [&](const ThreePartCounterpoint& record) { threePart.push_back(record); });
  return {between(formatResultList(twoPart)), between(formatResultList(threePart))};
}

Listings onThreads(const MelodyList& melodies, int32_t minLength, int threads) {
  Listings listings;
  ThreadedListings written(melodies, minLength, threads);
  written.writeTwoPart([&](std::string_view text) { listings.twoPart += text; });
  written.writeThreePart([&](std::string_view text) { listings.threePart += text; });
  return listings;
}

// Every shard of a run on its own, their listings joined as
// counterpoint-merge joins them.
Listings byShards(const MelodyList& melodies, int32_t minLength, size_t shardCount, int threads) {
  Listings joined;
  for (const FirstMelodyRange& shard : planSlices(searchWork(melodies, minLength), shardCount)) {
    Listings part;
    writeSliceListings(
        melodies, minLength, shard, threads, [&](std::string_view text) { part.twoPart += text; },
        [&](std::string_view text) { part.threePart += text; });
    for (auto [whole, piece] :
         {std::pair{&joined.twoPart, &part.twoPart}, std::pair{&joined.threePart, &part.threePart}})
      if (!piece->empty()) whole->append(whole->empty() ? "" : ",").append(*piece);
  }
  return joined;
}

// Every shape of the agreement tests, small enough for many rounds (below
// one note, where every alignment is listed, a few notes only): on two,
// three and eight threads, and in one, two, three and more shards than
// melodies, on one thread and on three.
TEST(ThreadAgreement, ThreadsAndShardsListWhatOneThreadLists) {
  std::mt19937 rng(2026);
  std::uniform_int_distribution<int32_t> minLength(-2, 7);
  std::uniform_int_distribution<int> shape(0, 3);
  for (int round = 0; round < 100; ++round) {
    const int32_t length = minLength(rng);
    const int kind = shape(rng);
    const MelodyList melodies = length <= 0 ? randomMelodies(rng, 3, 2)
                                : kind == 0 ? extremeMelodies(rng)
                                : kind == 1 ? tinyMelodies(rng)
                                : kind == 2 ? copiedMelodies(rng, 14)
                                            : randomMelodies(rng, 7, 16);
    const Listings expected = onOneThread(melodies, length);
    for (int threads : {2, 3, 8}) ASSERT_EQ(onThreads(melodies, length, threads), expected) << "round " << round;
    for (size_t shards : {size_t{1}, size_t{2}, size_t{3}, melodies.size() + 2})
      ASSERT_EQ(byShards(melodies, length, shards, round % 2 == 0 ? 1 : 3), expected)
          << "round " << round << ", " << shards << " shards";
  }
}

// Many melodies, so that slices hold several first melodies and the start
// table serves them all, and long passages among copies.
TEST(ThreadAgreement, ManyMelodiesOnThreadsAndInShards) {
  std::mt19937 rng(12);
  for (int32_t minLength : {6, 9, 17}) {
    MelodyList melodies;
    for (int m = 0; m < 40; ++m) melodies.push_back(testing::tonalWalk(rng, 10 + m % 23, 48 + m % 5));
    for (const Melody& copy : copiedMelodies(rng, 24)) melodies.push_back(copy);
    const Listings expected = onOneThread(melodies, minLength);
    EXPECT_EQ(onThreads(melodies, minLength, 2), expected) << "minLength " << minLength;
    EXPECT_EQ(onThreads(melodies, minLength, 5), expected) << "minLength " << minLength;
    EXPECT_EQ(byShards(melodies, minLength, 4, 2), expected) << "minLength " << minLength;
  }
}

}  // namespace
}  // namespace counterpoint
