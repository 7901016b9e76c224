#include "render/passage_outline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "render/passage.h"
#include "support/random_melodies.h"

namespace counterpoint::render {
namespace {

// The outline of a record is what the passage written out says: its
// lowest and highest note, its voices' transpositions and its key, on
// random voices of every shape of melody list: read from the melodies'
// running counts and runs, and walked note by note where steps wrap.
TEST(PassageOutline, AgreesWithThePassageWrittenOut) {
  std::mt19937 rng(20270103);
  int compared = 0;
  for (int list = 0; list < 300; ++list) {
    // Long melodies have passages longer than the longest run the
    // outliner keeps the extremes of.
    const MelodyList melodies = list % 4 == 0   ? testing::extremeMelodies(rng)
                                : list % 4 == 1 ? testing::copiedMelodies(rng, 24)
                                : list % 4 == 2 ? testing::randomMelodies(rng, 6, 30)
                                                : testing::randomMelodies(rng, 3, 300);
    std::vector<int32_t> withNotes;
    for (size_t m = 0; m < melodies.size(); ++m)
      if (!melodies[m].empty()) withNotes.push_back(static_cast<int32_t>(m));
    if (withNotes.empty()) continue;
    PassageOutliner outliner(melodies);
    for (int trial = 0; trial < 20; ++trial) {
      CheckedRecord record{{}, {}, 0};
      const size_t voices = 2 + static_cast<size_t>(trial % 2);
      int32_t room = INT32_MAX;
      for (size_t v = 0; v < voices; ++v) {
        const int32_t melody = withNotes[std::uniform_int_distribution<size_t>(0, withNotes.size() - 1)(rng)];
        const auto notes = static_cast<int32_t>(melodies[static_cast<size_t>(melody)].size());
        const int32_t start = std::uniform_int_distribution<int32_t>(0, notes - 1)(rng);
        const IntervalCode interval = v == 0 ? unisonCode : std::uniform_int_distribution<IntervalCode>(1, 13)(rng);
        record.voices.push_back({melody, start, interval});
        room = std::min(room, notes - start);
      }
      record.length = std::uniform_int_distribution<int32_t>(1, room)(rng);
      const Passage passage = passageOf(melodies, record);
      const PassageOutline outline = outliner.outline(record);
      int64_t lowest = passage.voices[0].pitches[0], highest = lowest;
      for (const PassageVoice& voice : passage.voices)
        for (const int64_t pitch : voice.pitches) {
          lowest = std::min(lowest, pitch);
          highest = std::max(highest, pitch);
        }
      EXPECT_EQ(outline.lowest, lowest);
      EXPECT_EQ(outline.highest, highest);
      ASSERT_EQ(outline.transpositions.size(), passage.voices.size());
      for (size_t v = 0; v < passage.voices.size(); ++v)
        EXPECT_EQ(outline.transpositions[v], passage.voices[v].transposition);
      EXPECT_EQ(outline.key, passageKey(passage));
      ++compared;
    }
  }
  EXPECT_GT(compared, 4000);
}

}  // namespace
}  // namespace counterpoint::render
