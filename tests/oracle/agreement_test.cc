// The program's search and assembly against the straightforward versions,
// record for record and in order, on seeded random melody lists.
#include <gtest/gtest.h>

#include <random>

#include "dialogue/three_part_assembly.h"
#include "search/counterpoint_search.h"
#include "straightforward.h"

namespace counterpoint {
namespace {

// Up to maxCount melodies of up to maxNotes notes: mostly small steps, now
// and then a leap of any size, sometimes near the top of the 32-bit range.
MelodyList randomMelodies(std::mt19937& rng, int maxCount, int maxNotes) {
  std::uniform_int_distribution<int> count(0, maxCount), notes(0, maxNotes), step(-4, 4), choice(0, 9);
  MelodyList melodies(count(rng));
  for (Melody& melody : melodies) {
    const bool extreme = choice(rng) == 0;
    Pitch pitch = extreme ? INT32_MAX - 3 : 60;
    for (int k = notes(rng); k > 0; --k) {
      melody.push_back(pitch);
      pitch = wrapAdd(pitch, choice(rng) == 0 ? static_cast<int32_t>(rng()) : step(rng));
    }
  }
  return melodies;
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
    std::vector<TwoPartCounterpoint> found;
    findTwoPartCounterpoints(melodies, length, [&](const TwoPartCounterpoint& r) { found.push_back(r); });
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

}  // namespace
}  // namespace counterpoint
