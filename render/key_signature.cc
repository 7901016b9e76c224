#include "render/key_signature.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>
#include <tuple>

#include "core/types.h"

namespace counterpoint::render {

namespace {

// The letters a signature alters, in the order it adds sharps; flats come
// in the reverse order.
constexpr std::string_view sharpOrder = "FCGDAEB";

constexpr int majorSteps[] = {0, 2, 4, 5, 7, 9, 11};
constexpr int dominantStep = 7;
constexpr int fourthStep = majorSteps[3];
// The major scale a fifth up is this one with its fourth raised.
static_assert([] {
  for (int pitchClass = 0; pitchClass < semitonesPerOctave; ++pitchClass) {
    const auto inScale = [](int tonic, int note) {
      return std::find(std::begin(majorSteps), std::end(majorSteps), pitchClassOf(note - tonic)) !=
             std::end(majorSteps);
    };
    const bool raised = pitchClass == fourthStep + 1, dropped = pitchClass == fourthStep;
    if (inScale(dominantStep, pitchClass) != ((inScale(0, pitchClass) && !dropped) || raised)) return false;
  }
  return true;
}());
constexpr int leadingToneStep = 11;
// From a minor key's tonic to its relative major's: the natural minor
// scale is that major scale from its sixth degree.
constexpr int relativeMajorStep = 3;

constexpr int tonicOf(Key key) {
  // A fifth (7 semitones) per sharp from C; the minor tonic a minor third below the major one.
  return pitchClassOf(7 * key.fifths + (key.minor ? 9 : 0));
}

// The place in `noteLetters` of the letter that names the pitch class as the
// key's signature alters it, if one does.
std::optional<size_t> letterInSignature(int pitchClass, Key key) {
  for (size_t l = 0; l < noteLetters.size(); ++l)
    if (pitchClassOf(letterPitchClasses[l] + signatureAlteration(noteLetters[l], key)) == pitchClass) return l;
  return std::nullopt;
}

// The place in `noteLetters` of the white key's letter; noteLetters.size() for a black key.
size_t whiteKeyLetter(int pitchClass) {
  return static_cast<size_t>(std::find(std::begin(letterPitchClasses), std::end(letterPitchClasses), pitchClass) -
                             std::begin(letterPitchClasses));
}

SpelledPitch spelledAs(char letter, int alter, int midiNote) {
  const int pitchClass = letterPitchClasses[noteLetters.find(letter)] + alter;
  return {letter, alter, (midiNote - pitchClass) / semitonesPerOctave - 1};
}

}  // namespace

// Every key the inference can choose, majors from the most flats, then
// minors the same way.
constexpr auto everyKey = [] {
  std::array<Key, 2 * (mostFifths - fewestFifths + 1)> keys{};
  size_t k = 0;
  for (const bool minor : {false, true})
    for (int fifths = fewestFifths; fifths <= mostFifths; ++fifths) keys[k++] = {fifths, minor};
  return keys;
}();

std::vector<Key> allKeys() { return {everyKey.begin(), everyKey.end()}; }

namespace {

// Where each key of everyKey finds what it weighs in the counts laid out
// twice over, then a zero: its tonic and dominant, the tonic of the major
// scale that holds its notes (a minor key's relative major), and its raised
// seventh (the zero for a major key); and how plain it is, more for fewer
// sharps or flats and one more for the major.
struct KeyPlaces {
  uint8_t tonic, dominant, majorScale, raisedSeventh, plainness;
};
constexpr size_t noCount = 2 * semitonesPerOctave;
constexpr auto everyKeyPlaces = [] {
  std::array<KeyPlaces, everyKey.size()> places{};
  for (size_t k = 0; k < everyKey.size(); ++k) {
    const Key key = everyKey[k];
    const int tonic = tonicOf(key);
    const int majorScale = key.minor ? pitchClassOf(tonic + relativeMajorStep) : tonic;
    const int raisedSeventh = key.minor ? tonic + leadingToneStep : static_cast<int>(noCount);
    const int plainness = 2 * (mostFifths + 2 - (key.fifths < 0 ? -key.fifths : key.fifths)) + (key.minor ? 0 : 1);
    places[k] = {static_cast<uint8_t>(tonic), static_cast<uint8_t>(tonic + dominantStep),
                 static_cast<uint8_t>(majorScale), static_cast<uint8_t>(raisedSeventh),
                 static_cast<uint8_t>(plainness)};
  }
  return places;
}();

}  // namespace

size_t keyIndex(Key key) {
  return static_cast<size_t>(key.fifths - fewestFifths + (key.minor ? mostFifths - fewestFifths + 1 : 0));
}

Key PitchClassCounts::key() const {
  // The counts laid out twice over, so that a tonic plus a step up to an
  // octave reads its pitch class's count without wrapping, then a zero.
  std::array<int, noCount + 1> counts;
  for (size_t pitchClass = 0; pitchClass < counts_.size(); ++pitchClass)
    counts[pitchClass] = counts[pitchClass + semitonesPerOctave] = counts_[pitchClass];
  counts[noCount] = 0;
  // The notes each major scale holds, by tonic, from C round the circle of
  // fifths: each scale holds the one before's notes, its fourth raised.
  std::array<int, semitonesPerOctave> inMajor;
  int held = 0;
  for (const int step : majorSteps) held += counts[static_cast<size_t>(step)];
  for (size_t tonic = 0, fifth = 0; fifth < inMajor.size(); ++fifth) {
    inMajor[tonic] = held;
    held += counts[tonic + static_cast<size_t>(fourthStep) + 1] - counts[tonic + static_cast<size_t>(fourthStep)];
    tonic = (tonic + dominantStep) % semitonesPerOctave;
  }
  // Of the keys whose scales hold most notes (a minor scale holds its
  // relative major's and its raised seventh), the one whose tonic and
  // dominant weigh most, then the plainest: the later tests only matter
  // when the earlier ones tie, so they are added up each in a place value
  // the later ones never reach. Of keys alike in all, the first.
  size_t best = 0;
  int bestHeld = -1;
  int64_t bestTieBreak = -1;
  for (size_t k = 0; k < everyKey.size(); ++k) {
    const KeyPlaces& places = everyKeyPlaces[k];
    const int inScale = inMajor[places.majorScale] + counts[places.raisedSeventh];
    if (inScale < bestHeld) continue;
    const int64_t weight = 2 * int64_t{counts[places.tonic]} + counts[places.dominant];
    const int64_t tieBreak = 32 * weight + places.plainness;
    if (inScale > bestHeld || tieBreak > bestTieBreak) {
      best = k;
      bestHeld = inScale;
      bestTieBreak = tieBreak;
    }
  }
  return everyKey[best];
}

Key keyOfPitches(const std::vector<int64_t>& pitches) {
  PitchClassCounts counts;
  for (const int64_t pitch : pitches) counts.add(pitch);
  return counts.key();
}

Key transposedKey(Key key, int64_t semitones) {
  // Each semitone up adds seven fifths; the signatures repeat every twelve.
  const int keys = mostFifths - fewestFifths + 1;
  const int moved = key.fifths - fewestFifths + 7 * pitchClassOf(semitones);
  return {moved % keys + fewestFifths, key.minor};
}

Key passageKey(const Passage& passage) {
  PitchClassCounts counts;
  for (const PassageVoice& voice : passage.voices)
    for (const int64_t pitch : voice.pitches) counts.add(pitch - voice.transposition);
  return counts.key();
}

Key voiceKey(const Passage& passage, size_t voice) {
  return transposedKey(passageKey(passage), passage.voices[voice].transposition);
}

int signatureAlteration(char step, Key key) {
  const size_t place = sharpOrder.find(step);
  if (key.fifths > 0) return static_cast<int>(place) < key.fifths ? 1 : 0;
  return static_cast<int>(sharpOrder.size() - 1 - place) < -key.fifths ? -1 : 0;
}

SpelledPitch spelledInKey(int midiNote, Key key) {
  const int pitchClass = pitchClassOf(midiNote);
  if (const std::optional<size_t> letter = letterInSignature(pitchClass, key))
    return spelledAs(noteLetters[*letter], signatureAlteration(noteLetters[*letter], key), midiNote);
  const int tonic = tonicOf(key);
  if (key.minor && pitchClass == pitchClassOf(tonic + leadingToneStep)) {
    // The seventh degree's letter, the one before the tonic's, raised.
    const char seventh = noteLetters[(*letterInSignature(tonic, key) + noteLetters.size() - 1) % noteLetters.size()];
    return spelledAs(seventh, signatureAlteration(seventh, key) + 1, midiNote);
  }
  if (const size_t white = whiteKeyLetter(pitchClass); white < noteLetters.size())
    return spelledAs(noteLetters[white], 0, midiNote);
  // A black key outside the scale: the white key below raised, or the one above lowered.
  if (key.fifths >= 0) return spelledAs(noteLetters[whiteKeyLetter(pitchClass - 1)], 1, midiNote);
  return spelledAs(noteLetters[whiteKeyLetter(pitchClass + 1)], -1, midiNote);
}

std::string noteNameInKey(int midiNote, Key key) { return spelledName(spelledInKey(midiNote, key)); }

}  // namespace counterpoint::render
