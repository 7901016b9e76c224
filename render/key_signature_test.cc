#include "render/key_signature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>

namespace counterpoint::render {
namespace {

// The opening of a tune in each key, and what the rule makes of it.
TEST(KeySignature, InfersTheKeyWhoseScaleHoldsMostNotes) {
  const struct {
    std::vector<int64_t> pitches;
    Key key;
    const char* why;
  } cases[] = {
      {{60, 62, 64, 65, 67, 69, 71, 72}, {0, false}, "C major scale: also A minor's, but C and G weigh more"},
      {{65, 69, 72, 69, 70, 67, 64, 65}, {-1, false}, "F major: B flat and E, and F outweighs D"},
      {{62, 64, 65, 67, 69, 70, 61, 62}, {-1, true}, "D minor: its raised seventh, C sharp"},
      {{57, 59, 60, 62, 64, 65, 68, 69}, {0, true}, "A minor with its leading tone"},
      {{66, 68, 70, 71, 73, 75, 77, 78}, {6, false}, "F sharp major, six sharps rather than six flats"},
      {{61, 63, 65, 66, 68, 70, 72, 73}, {-5, false}, "D flat major, five flats"},
      {{60, 64, 67}, {0, false}, "a C major triad: C and G weigh most"},
      {{}, {0, false}, "no notes"},
      {{-12, 4, 139}, {0, false}, "pitch classes below 0 and above 127"},
  };
  for (const auto& c : cases) EXPECT_EQ(keyOfPitches(c.pitches), c.key) << c.why;
}

// The rule read literally: every key's scale (a minor one with its raised
// seventh) counted note by note, the scores compared as a whole.
Key keyAsTheRuleReads(const std::vector<int64_t>& pitches) {
  const auto pitchClass = [](int64_t p) { return static_cast<int>(((p % 12) + 12) % 12); };
  const auto count = [&](int pc) {
    return static_cast<int>(
        std::count_if(pitches.begin(), pitches.end(), [&](int64_t p) { return pitchClass(p) == pc; }));
  };
  Key best = cMajor;
  std::tuple<int, int, int, bool> bestScore{-1, 0, 0, false};
  for (const Key key : allKeys()) {
    const int tonic = pitchClass(7 * key.fifths + (key.minor ? 9 : 0));
    const std::vector<int> steps =
        key.minor ? std::vector<int>{0, 2, 3, 5, 7, 8, 10, 11} : std::vector<int>{0, 2, 4, 5, 7, 9, 11};
    int held = 0;
    for (const int step : steps) held += count((tonic + step) % 12);
    const std::tuple<int, int, int, bool> score{held, 2 * count(tonic) + count((tonic + 7) % 12), -std::abs(key.fifths),
                                                !key.minor};
    if (score > bestScore) {
      bestScore = score;
      best = key;
    }
  }
  return best;
}

// On random notes, few (so that keys often tie) and many, in any range.
TEST(KeySignature, ChoosesAsTheRuleReads) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 3000; ++trial) {
    std::vector<int64_t> pitches(std::uniform_int_distribution<size_t>(0, trial % 2 ? 6 : 60)(rng));
    const int64_t base = std::uniform_int_distribution<int64_t>(-(int64_t{1} << 40), int64_t{1} << 40)(rng);
    for (int64_t& pitch : pitches) pitch = base + std::uniform_int_distribution<int64_t>(0, 30)(rng);
    ASSERT_EQ(keyOfPitches(pitches), keyAsTheRuleReads(pitches)) << "trial " << trial;
  }
}

TEST(KeySignature, GivesTheSignaturesAlterations) {
  EXPECT_EQ(signatureAlteration('B', {-1, false}), -1);
  EXPECT_EQ(signatureAlteration('E', {-1, false}), 0);
  EXPECT_EQ(signatureAlteration('F', {1, true}), 1);
  EXPECT_EQ(signatureAlteration('C', {1, true}), 0);
  EXPECT_EQ(signatureAlteration('E', {6, false}), 1);
  EXPECT_EQ(signatureAlteration('B', {6, false}), 0);
  EXPECT_EQ(signatureAlteration('G', {-5, false}), -1);
  EXPECT_EQ(signatureAlteration('C', {-5, false}), 0);
}

TEST(KeySignature, SpellsEachNoteInTheKey) {
  const struct {
    Key key;
    const char* names;  // of MIDI 60 to 71
  } cases[] = {
      {{0, false}, "C4 C#4 D4 D#4 E4 F4 F#4 G4 G#4 A4 A#4 B4"},
      {{-1, false}, "C4 Db4 D4 Eb4 E4 F4 Gb4 G4 Ab4 A4 Bb4 B4"},
      {{-1, true}, "C4 C#4 D4 Eb4 E4 F4 Gb4 G4 Ab4 A4 Bb4 B4"},  // D minor's leading tone
      {{-3, true}, "C4 Db4 D4 Eb4 E4 F4 Gb4 G4 Ab4 A4 Bb4 B4"},  // C minor's is B natural
      {{1, false}, "C4 C#4 D4 D#4 E4 F4 F#4 G4 G#4 A4 A#4 B4"},
      {{6, false}, "C4 C#4 D4 D#4 E4 E#4 F#4 G4 G#4 A4 A#4 B4"},   // E sharp in F sharp major
      {{4, true}, "B#3 C#4 D4 D#4 E4 F4 F#4 G4 G#4 A4 A#4 B4"},    // B sharp, C sharp minor's leading tone
      {{6, true}, "C4 C#4 C##4 D#4 E4 E#4 F#4 G4 G#4 A4 A#4 B4"},  // C double sharp in D sharp minor
      {{-5, false}, "C4 Db4 D4 Eb4 E4 F4 Gb4 G4 Ab4 A4 Bb4 B4"},
  };
  for (const auto& c : cases) {
    std::string names;
    for (int note = 60; note < 72; ++note) {
      if (note != 60) names += ' ';
      names += noteNameInKey(note, c.key);
    }
    EXPECT_EQ(names, c.names) << c.key.fifths << (c.key.minor ? " minor" : " major");
  }
  EXPECT_EQ(noteNameInKey(0, cMajor), "C-1");
  EXPECT_EQ(noteNameInKey(127, cMajor), "G9");
  EXPECT_EQ(noteNameInKey(10, {-1, false}), "Bb-1");
}

TEST(KeySignature, MovesAKeyByATransposition) {
  EXPECT_EQ(transposedKey({-1, false}, 1), (Key{6, false}));   // F major up a minor second: F sharp major
  EXPECT_EQ(transposedKey({0, false}, 7), (Key{1, false}));    // C major up a fifth: G major
  EXPECT_EQ(transposedKey({0, true}, -2), (Key{-2, true}));    // A minor down a whole tone: G minor
  EXPECT_EQ(transposedKey({2, false}, -36), (Key{2, false}));  // octaves keep the key
  EXPECT_EQ(transposedKey({0, false}, 1), (Key{-5, false}));   // C major up a semitone: D flat major
}

// The voices of one F major melody, as entered and a minor second up: the
// key is the melody's, and the second voice's is moved along with it.
TEST(KeySignature, CarriesTheMelodiesKeyIntoEachVoicesTransposition) {
  const std::vector<int64_t> fMajor = {65, 69, 72, 69, 70, 67, 64, 65};
  std::vector<int64_t> upASemitone = fMajor;
  for (int64_t& pitch : upASemitone) pitch += 1;
  Passage passage;
  passage.length = 8;
  passage.voices = {{{0, 0, 1}, fMajor, std::nullopt, 0}, {{0, 0, 2}, upASemitone, std::nullopt, 1}};
  EXPECT_EQ(passageKey(passage), (Key{-1, false}));
  EXPECT_EQ(voiceKey(passage, 0), (Key{-1, false}));
  EXPECT_EQ(voiceKey(passage, 1), (Key{6, false}));
}

TEST(KeySignature, IndexesEveryKeyOnce) {
  const std::vector<Key> keys = allKeys();
  ASSERT_EQ(keys.size(), 24u);
  for (size_t k = 0; k < keys.size(); ++k) EXPECT_EQ(keyIndex(keys[k]), k);
}

}  // namespace
}  // namespace counterpoint::render
