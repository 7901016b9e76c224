#include "workloads.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <utility>

#include "core/types.h"

namespace counterpoint::bench {

namespace {

// A diatonic random walk over about two octaves of a major scale: mostly
// steps, now and then a third or a leap of a fourth or fifth, a repeated
// note once in a while.
Melody tonalMelody(std::mt19937& rng, int notes) {
  constexpr std::array<int, 7> majorScale = {0, 2, 4, 5, 7, 9, 11};
  constexpr int lowestDegree = 0, highestDegree = 15;
  std::discrete_distribution<int> moveKind({70, 15, 5, 10});  // step, third, fourth or fifth, repeat
  std::bernoulli_distribution upwards(0.5);
  Melody melody;
  int degree = std::uniform_int_distribution<int>(4, 11)(rng);
  for (int k = 0; k < notes; ++k) {
    melody.push_back(48 + 12 * (degree / 7) + majorScale[degree % 7]);
    const int size = std::array<int, 4>{1, 2, 4, 0}[moveKind(rng)];
    int next = upwards(rng) ? degree + size : degree - size;
    if (next < lowestDegree || next > highestDegree) next = 2 * degree - next;  // turn back at the edges
    degree = next;
  }
  return melody;
}

// A tune of a folk-song collection: its length drawn around a median of
// 46 notes (from 20 to 500, a few long ones), in a major or minor key on
// any of the twelve pitches, within about an octave and a half, moving
// mostly by step or by repeated note, in phrases of eight notes of which
// about a third repeat an earlier phrase of the tune.
Melody folkTune(std::mt19937& rng) {
  constexpr std::array<std::array<int, 7>, 2> scales = {{{0, 2, 4, 5, 7, 9, 11}, {0, 2, 3, 5, 7, 8, 10}}};
  constexpr int lowestDegree = -4, highestDegree = 11, phraseNotes = 8;
  std::lognormal_distribution<double> length(std::log(46.0), 0.5);
  // In degrees: a repeated note, a step, a third, a fourth or a fifth.
  std::discrete_distribution<int> moveSize({20, 52, 18, 7, 3});
  std::bernoulli_distribution upwards(0.5), repeatsAPhrase(0.3);
  const int notes = std::clamp(static_cast<int>(std::lround(length(rng))), 20, 500);
  const std::array<int, 7>& scale = scales[std::uniform_int_distribution<int>(0, 1)(rng)];
  const int tonic = 55 + std::uniform_int_distribution<int>(0, 11)(rng);
  std::vector<int> degrees;
  int degree = std::uniform_int_distribution<int>(0, 4)(rng);
  while (static_cast<int>(degrees.size()) < notes) {
    const int phrases = static_cast<int>(degrees.size()) / phraseNotes;
    if (degrees.size() % phraseNotes == 0 && phrases > 0 && repeatsAPhrase(rng)) {
      const int earlier = std::uniform_int_distribution<int>(0, phrases - 1)(rng);
      for (int k = 0; k < phraseNotes; ++k) degrees.push_back(degrees[static_cast<size_t>(earlier * phraseNotes + k)]);
      degree = degrees.back();
      continue;
    }
    degrees.push_back(degree);
    const int size = moveSize(rng);
    int next = upwards(rng) ? degree + size : degree - size;
    if (next < lowestDegree || next > highestDegree) next = 2 * degree - next;  // turn back at the edges
    degree = next;
  }
  Melody melody;
  for (int k = 0; k < notes; ++k) {
    const int d = degrees[static_cast<size_t>(k)] + 7;  // from a fifth below the tonic, never negative
    melody.push_back(tonic - 12 + 12 * (d / 7) + scale[static_cast<size_t>(d % 7)]);
  }
  return melody;
}

// The four voices of a chorale in one major key: each a walk over the
// key's scale within its voice's range (soprano C4-G5, alto G3-D5, tenor
// C3-G4, bass E2-C4), mostly by step, as a hymn tune and its harmony move
// in quarter notes.
MelodyList choraleVoices(std::mt19937& rng, int notes) {
  constexpr std::array<int, 7> majorScale = {0, 2, 4, 5, 7, 9, 11};
  constexpr std::array<std::pair<int, int>, 4> ranges = {{{60, 79}, {55, 74}, {48, 67}, {40, 60}}};
  const int tonic = std::uniform_int_distribution<int>(0, 11)(rng);
  const auto inKey = [&](int pitch) {
    return std::find(majorScale.begin(), majorScale.end(), ((pitch - tonic) % 12 + 12) % 12) != majorScale.end();
  };
  std::discrete_distribution<int> moveKind({60, 20, 8, 12});  // step, third, fourth or fifth, repeat
  MelodyList voices;
  for (const auto& [lowest, highest] : ranges) {
    std::vector<int> scale;
    for (int pitch = lowest; pitch <= highest; ++pitch)
      if (inKey(pitch)) scale.push_back(pitch);
    const int top = static_cast<int>(scale.size()) - 1;
    int degree = std::uniform_int_distribution<int>(top / 4, 3 * top / 4)(rng);
    Melody voice;
    for (int k = 0; k < notes; ++k) {
      voice.push_back(scale[static_cast<size_t>(degree)]);
      const int size = std::array<int, 4>{1, 2, 3, 0}[moveKind(rng)];
      int next = std::bernoulli_distribution(0.5)(rng) ? degree + size : degree - size;
      if (next < 0 || next > top) next = 2 * degree - next;  // turn back at the edges
      degree = next;
    }
    voices.push_back(voice);
  }
  return voices;
}

Melody transposed(const Melody& melody, Pitch by) {
  Melody result;
  for (Pitch p : melody) result.push_back(p + by);
  return result;
}

std::string inputLines(const MelodyList& melodies, int minLength) {
  std::string text = "[";
  for (size_t m = 0; m < melodies.size(); ++m) {
    text += m == 0 ? "[" : ",[";
    for (size_t k = 0; k < melodies[m].size(); ++k) {
      if (k > 0) text += ',';
      text += std::to_string(melodies[m][k]);
    }
    text += ']';
  }
  return text + "]\n" + std::to_string(minLength) + "\nx\n";
}

// Folk songs as a collection holds them: a few phrases of four to twelve
// notes, each a diatonic walk on from the last note or an earlier phrase
// again (a repeated half, a refrain), some 50 notes in all and now and then
// hundreds; one song in five a variant of an earlier one, a few notes
// changed and perhaps sung a third or a fifth higher.
MelodyList folkSongs(std::mt19937& rng, int count) {
  std::lognormal_distribution<double> length(std::log(45.0), 0.55);
  std::uniform_int_distribution<int> phraseNotes(4, 12), shift(0, 3);
  std::bernoulli_distribution repeat(0.35), variant(0.2), changed(0.06);
  constexpr std::array<Pitch, 4> variantShifts = {0, 3, 4, 7};
  MelodyList songs;
  while (static_cast<int>(songs.size()) < count) {
    const size_t notes = static_cast<size_t>(std::clamp(length(rng), 20.0, 500.0));
    Melody song;
    if (!songs.empty() && variant(rng)) {
      const Melody& model = songs[std::uniform_int_distribution<size_t>(0, songs.size() - 1)(rng)];
      const Pitch by = variantShifts[shift(rng)];
      for (Pitch p : model) song.push_back(p + by + (changed(rng) ? (repeat(rng) ? 2 : -2) : 0));
      songs.push_back(std::move(song));
      continue;
    }
    std::vector<std::pair<size_t, size_t>> phrases;  // begin, end in song
    while (song.size() < notes) {
      const size_t begin = song.size();
      if (!phrases.empty() && repeat(rng)) {
        const auto [from, to] = phrases[std::uniform_int_distribution<size_t>(0, phrases.size() - 1)(rng)];
        for (size_t k = from; k < to && song.size() < notes; ++k) song.push_back(song[k]);
      } else {
        const Melody walk = tonalMelody(rng, phraseNotes(rng));
        // On from the last note: the walk's steps, not its pitches.
        for (size_t k = 0; k < walk.size() && song.size() < notes; ++k)
          song.push_back(song.empty() ? walk[0] : song.back() + (k == 0 ? walk[1] - walk[0] : walk[k] - walk[k - 1]));
      }
      phrases.emplace_back(begin, song.size());
    }
    songs.push_back(std::move(song));
  }
  return songs;
}

MelodyList tonalMelodies(std::mt19937& rng, int count, int notes) {
  MelodyList melodies;
  for (int m = 0; m < count; ++m) melodies.push_back(tonalMelody(rng, notes));
  return melodies;
}

}  // namespace

std::vector<Workload> workloads() {
  return {
      {"collection", "60 tonal melodies of 48 notes, minimum length 10: the assembly dominates"},
      {"search", "200 tonal melodies of 48 notes, minimum length 16: the pair search dominates"},
      {"dense", "100 tonal melodies of 64 notes, minimum length 12: many records in both listings"},
      {"long-runs",
       "a 1,500-note melody, its copies a major third and a major sixth higher and an "
       "unrelated one, minimum length 400"},
      {"long-runs-3000", "the same shape at 3,000 notes, minimum length 1,000: passages thousands of notes long"},
      {"folk", "400 tonal melodies of 16 to 32 notes, minimum length 12: the shape of a folk-tune collection"},
      {"essen",
       "2,000 folk songs of 20 to 500 notes, about 50 on average, phrases repeated and songs in "
       "variants, minimum length 24: the shape of a large folk-song collection"},
      {"tunes-16", "1,000 folk tunes of 20 to 500 notes (median 46), mostly by step, minimum length 16"},
      {"tunes-24", "the same tunes at minimum length 24: 900 million start pairs, nearly all ruled out"},
      {"tunes-32", "the same tunes at minimum length 32"},
      {"chorales",
       "8 four-part chorales of 48 quarter notes, each voice in its range and all four in one "
       "major key, minimum length 5: the shape of a score imported voice by voice"},
      {"huge",
       "200 tonal melodies of 128 notes, minimum length 12: over 10,000,000 two-part records "
       "held for the assembly"},
  };
}

std::string workloadInput(const std::string& name, uint32_t seed, WorkloadSize size) {
  std::mt19937 rng(seed);
  const bool quick = size == WorkloadSize::quick;
  const auto longRuns = [&](int notes, int minLength) {
    const Melody melody = tonalMelody(rng, notes);
    return inputLines({melody, transposed(melody, 4), transposed(melody, 9), tonalMelody(rng, notes)}, minLength);
  };
  if (name == "collection") return inputLines(tonalMelodies(rng, quick ? 20 : 60, 48), 10);
  if (name == "search") return inputLines(tonalMelodies(rng, quick ? 40 : 200, 48), 16);
  if (name == "dense") return inputLines(tonalMelodies(rng, quick ? 20 : 100, 64), 12);
  if (name == "long-runs") return quick ? longRuns(500, 130) : longRuns(1500, 400);
  if (name == "long-runs-3000") return quick ? longRuns(750, 250) : longRuns(3000, 1000);
  if (name == "folk") {
    std::uniform_int_distribution<int> notes(16, 32);
    MelodyList melodies;
    for (int m = quick ? 60 : 400; m > 0; --m) melodies.push_back(tonalMelody(rng, notes(rng)));
    return inputLines(melodies, 12);
  }
  if (name == "essen") return inputLines(folkSongs(rng, quick ? 150 : 2000), 24);
  for (const int32_t minLength : {16, 24, 32})
    if (name == "tunes-" + std::to_string(minLength)) {
      MelodyList tunes;
      for (int m = quick ? 120 : 1000; m > 0; --m) tunes.push_back(folkTune(rng));
      return inputLines(tunes, minLength);
    }
  if (name == "chorales") {
    MelodyList melodies;
    for (int chorale = quick ? 3 : 8; chorale > 0; --chorale)
      for (Melody& voice : choraleVoices(rng, 48)) melodies.push_back(std::move(voice));
    return inputLines(melodies, 5);
  }
  if (name == "huge") return inputLines(tonalMelodies(rng, quick ? 20 : 200, 128), 12);
  return {};
}

}  // namespace counterpoint::bench
