#include "render/voice_label.h"

#include <gtest/gtest.h>

namespace counterpoint::render {
namespace {

TEST(VoiceLabel, SaysWhatWasDoneToTheMelody) {
  const struct {
    int64_t transposition, octaveShift;
    const char* label;
  } cases[] = {
      {0, 0, "Voice 2: melody 1 from note 3, as entered"},
      {4, 0, "Voice 2: melody 1 from note 3, transposed up a major third"},
      {16, 0, "Voice 2: melody 1 from note 3, transposed up a major tenth"},
      {0, 60, "Voice 2: melody 1 from note 3, moved up 5 octaves"},
      {-2, -12, "Voice 2: melody 1 from note 3, transposed down a major second and moved down 1 octave"},
      {-31, 0, "Voice 2: melody 1 from note 3, transposed down two octaves and a perfect fifth"},
  };
  for (const auto& c : cases) {
    Passage passage;
    passage.voices = {{{0, 0, 1}, {60}, std::nullopt, 0}, {{1, 3, 5}, {64}, std::nullopt, c.transposition}};
    passage.octaveShift = c.octaveShift;
    EXPECT_EQ(voiceLabel(passage, 1), c.label);
  }
}

TEST(VoiceLabel, SaysAForbiddenStepInAMusiciansWords) {
  const struct {
    ForbiddenNextStep step;
    const char* text;
  } cases[] = {
      {{1, 2, {+1, 1}}, "voices 2 and 3: similar motion into a unison, a perfect consonance reached in similar motion"},
      {{0, 1, {-1, 7}}, "voices 1 and 2: contrary motion into an augmented fourth (tritone), a dissonance"},
      {{0, 2, {0, -1}}, "voices 1 and 3: oblique motion into a major second below, a dissonance"},
      {{0, 1, {-1, 40}},
       "voices 1 and 2: contrary motion into three octaves and a minor third, the voices too far apart"},
  };
  for (const auto& c : cases) EXPECT_EQ(forbiddenStepText(c.step), c.text);
}

}  // namespace
}  // namespace counterpoint::render
