#include "support/random_melodies.h"

#include <algorithm>
#include <cstdint>

#include "core/wrapping.h"

namespace counterpoint::testing {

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

Melody tonalWalk(std::mt19937& rng, int notes, Pitch base) {
  static constexpr int scale[] = {0, 2, 4, 5, 7, 9, 11};
  std::uniform_int_distribution<int> move(-2, 2);
  Melody melody;
  int degree = 7;
  for (int k = 0; k < notes; ++k) {
    melody.push_back(wrapAdd(base, 12 * (degree / 7) + scale[degree % 7]));
    degree = std::clamp(degree + move(rng), 0, 20);
  }
  return melody;
}

Melody transposed(const Melody& melody, int32_t by) {
  Melody copy;
  for (Pitch p : melody) copy.push_back(wrapAdd(p, by));
  return copy;
}

MelodyList extremeMelodies(std::mt19937& rng) {
  std::uniform_int_distribution<int> count(1, 3), notes(1, 9), step(-3, 3), end(0, 1);
  MelodyList melodies(count(rng));
  for (Melody& melody : melodies) {
    Pitch pitch = end(rng) ? INT32_MAX - 2 : INT32_MIN + 2;
    for (int k = notes(rng); k > 0; --k) {
      melody.push_back(pitch);
      pitch = wrapAdd(pitch, step(rng));
    }
  }
  return melodies;
}

MelodyList tinyMelodies(std::mt19937& rng) {
  std::uniform_int_distribution<int> count(1, 5), notes(0, 2), pitch(50, 70);
  MelodyList melodies(count(rng));
  for (Melody& melody : melodies)
    for (int k = notes(rng); k > 0; --k) melody.push_back(pitch(rng));
  return melodies;
}

MelodyList copiedMelodies(std::mt19937& rng, int notes) {
  const Melody melody = tonalWalk(rng, notes, 60);
  std::uniform_int_distribution<int> interval(-12, 12);
  return {melody, transposed(melody, interval(rng)), melody, transposed(melody, INT32_MIN + 7),
          tonalWalk(rng, notes, 55)};
}

}  // namespace counterpoint::testing
