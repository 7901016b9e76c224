#include "render/pitch_names.h"

#include <gtest/gtest.h>

namespace counterpoint::render {
namespace {

TEST(PitchNames, NamesASpelledNote) {
  const struct {
    SpelledPitch pitch;
    const char* name;
  } cases[] = {{{'C', 0, 4}, "C4"},    {{'C', 1, 4}, "C#4"},  {{'B', -1, 2}, "Bb2"},
               {{'E', -2, 4}, "Ebb4"}, {{'F', 2, 4}, "F##4"}, {{'C', 0, -1}, "C-1"}};
  for (const auto& c : cases) EXPECT_EQ(spelledName(c.pitch), c.name);
}

TEST(PitchNames, KeepsAScoresSpellingWhereItFitsTheNote) {
  const struct {
    const char* written;
    int note;
    char step;  // 0: the spelling does not fit
    int alter, octave;
  } cases[] = {
      {"Bb4", 70, 'B', -1, 4}, {"Bb4", 46, 'B', -1, 2},  // moved by octaves
      {"A#4", 70, 'A', 1, 4},  {"Cb5", 71, 'C', -1, 5}, {"B#3", 60, 'B', 1, 3}, {"Ebb4", 62, 'E', -2, 4},
      {"F##4", 67, 'F', 2, 4}, {"C-1", 0, 'C', 0, -1},  {"Bb4", 69, 0, 0, 0},   {"", 60, 0, 0, 0},
      {"H4", 71, 0, 0, 0},     {"C", 60, 0, 0, 0},      {"C###4", 63, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const std::optional<SpelledPitch> spelled = writtenSpelling(c.written, c.note);
    ASSERT_EQ(spelled.has_value(), c.step != 0) << c.written << " as " << c.note;
    if (!spelled) continue;
    EXPECT_EQ(spelled->step, c.step) << c.written;
    EXPECT_EQ(spelled->alter, c.alter) << c.written;
    EXPECT_EQ(spelled->octave, c.octave) << c.written << " as " << c.note;
  }
}

TEST(PitchNames, NamesIntervalsByQualityAndNumber) {
  const struct {
    int64_t semitones;
    const char* name;
  } cases[] = {{0, "P1"},   {1, "m2"},   {2, "M2"},   {3, "m3"},   {4, "M3"},    {5, "P4"},   {6, "A4"},
               {7, "P5"},   {8, "m6"},   {9, "M6"},   {10, "m7"},  {11, "M7"},   {12, "P8"},  {13, "m9"},
               {16, "M10"}, {19, "P12"}, {24, "P15"}, {-5, "-P4"}, {-12, "-P8"}, {-1, "-m2"}, {46, "m28"}};
  for (const auto& c : cases) EXPECT_EQ(intervalName(c.semitones), c.name) << c.semitones;
}

TEST(PitchNames, SaysIntervalsInWords) {
  const struct {
    int64_t semitones;
    const char* words;
  } cases[] = {{0, "a unison"},
               {6, "an augmented fourth (tritone)"},
               {7, "a perfect fifth"},
               {12, "an octave"},
               {15, "a minor tenth"},
               {24, "two octaves"},
               {31, "two octaves and a perfect fifth"},
               {46, "three octaves and a minor seventh"},
               {-4, "a major third below"},
               {-26, "two octaves and a major second below"}};
  for (const auto& c : cases) EXPECT_EQ(intervalWords(c.semitones), c.words) << c.semitones;
}

TEST(PitchNames, SaysTranspositionsInWords) {
  EXPECT_EQ(transpositionWords(16), "up a major tenth");
  EXPECT_EQ(transpositionWords(-7), "down a perfect fifth");
  EXPECT_EQ(transpositionWords(0), "at the unison");
  EXPECT_EQ(transpositionWords(-12), "down an octave");
  EXPECT_EQ(transpositionWords(43), "up three octaves and a perfect fifth");
}

}  // namespace
}  // namespace counterpoint::render
