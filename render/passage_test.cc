#include "render/passage.h"

#include <gtest/gtest.h>

namespace counterpoint::render {
namespace {

using Pitches = std::vector<int64_t>;

Passage passageFor(const MelodyList& melodies, const ListedRecord& record) {
  return passageOf(melodies, orFail(checkRecord(melodies, record, std::nullopt)));
}

TEST(Passage, TransposesEachUpperVoiceToItsStartInterval) {
  // The second and third voices against each other stop first: similar
  // motion into a unison at the third note.
  const MelodyList melodies = {{3, 9, 8, 2, 5}, {9, 7, 10, 9, 1}, {9, 0, 7, 4, 8}};
  const Passage passage = passageFor(melodies, ThreePartCounterpoint{0, 1, 2, 0, 0, 0, 5, 8});
  EXPECT_EQ(passage.length, 2);
  ASSERT_EQ(passage.voices.size(), 3u);
  EXPECT_EQ(passage.voices[0].pitches, (Pitches{3, 9}));
  EXPECT_EQ(passage.voices[1].pitches, (Pitches{7, 5}));
  EXPECT_EQ(passage.voices[2].pitches, (Pitches{10, 1}));
  EXPECT_EQ(passage.voices[0].transposition, 0);
  EXPECT_EQ(passage.voices[1].transposition, -2);
  EXPECT_EQ(passage.voices[2].transposition, 1);
  for (const PassageVoice& voice : passage.voices) EXPECT_EQ(voice.nextPitch, 8);
  EXPECT_EQ(passage.forbiddenNext, (UpToThree<ForbiddenNextStep>{{1, 2, {+1, 1}}}));
}

TEST(Passage, NamesThePairWhoseNextStepIsForbidden) {
  const Passage passage = passageFor({{0, 2}, {7, 9}}, TwoPartCounterpoint{0, 1, 0, 0, 8, 1});
  EXPECT_EQ(passage.voices[0].pitches, (Pitches{0}));
  EXPECT_EQ(passage.voices[1].pitches, (Pitches{7}));
  EXPECT_EQ(passage.voices[0].nextPitch, 2);
  EXPECT_EQ(passage.voices[1].nextPitch, 9);
  EXPECT_EQ(passage.forbiddenNext, (UpToThree<ForbiddenNextStep>{{0, 1, {+1, 8}}}));
}

TEST(Passage, EndingWithAMelodyHasNoForbiddenStep) {
  const Passage passage = passageFor({{0, 2, 4, 5}, {4, 5}}, TwoPartCounterpoint{0, 1, 0, 0, 5, 2});
  EXPECT_EQ(passage.voices[1].pitches, (Pitches{4, 5}));
  EXPECT_EQ(passage.voices[0].nextPitch, 4);
  EXPECT_EQ(passage.voices[1].nextPitch, std::nullopt);
  EXPECT_TRUE(passage.forbiddenNext.empty());

  const MelodyList example = {{0, 2, 4}, {4, 7, 7}, {7, 11, 12}};
  EXPECT_TRUE(passageFor(example, ThreePartCounterpoint{0, 1, 2, 0, 0, 0, 5, 8}).forbiddenNext.empty());
}

TEST(Passage, FollowsWrappedStepsFromTheFirstNote) {
  // INT32_MAX to INT32_MIN is one semitone up for the search, and so here.
  const Passage passage = passageFor({{INT32_MAX, INT32_MIN}, {0, 1}}, TwoPartCounterpoint{0, 1, 0, 0, 9, 2});
  EXPECT_EQ(passage.voices[0].pitches, (Pitches{INT32_MAX, int64_t{INT32_MAX} + 1}));
  EXPECT_EQ(passage.voices[1].pitches, (Pitches{int64_t{INT32_MAX} + 8, int64_t{INT32_MAX} + 9}));
  EXPECT_EQ(passage.voices[1].transposition, int64_t{INT32_MAX} + 8);
}

}  // namespace
}  // namespace counterpoint::render
