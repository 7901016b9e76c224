// Seeded random melody lists of the shapes the agreement tests compare the
// program on: random walks with leaps, pitches at the ends of the 32-bit
// range, tiny and empty melodies, and a melody among its copies.
#pragma once

#include <random>

#include "core/types.h"

namespace counterpoint::testing {

// Up to maxCount melodies of up to maxNotes notes: mostly small steps, now
// and then a leap of any size, sometimes near the top of the 32-bit range.
MelodyList randomMelodies(std::mt19937& rng, int maxCount, int maxNotes);

// A diatonic walk, mostly steps: long admissible passages against its own
// transposed copies.
Melody tonalWalk(std::mt19937& rng, int notes, Pitch base);

Melody transposed(const Melody& melody, int32_t by);

// Near either end of the 32-bit range, so that steps and offsets wrap.
MelodyList extremeMelodies(std::mt19937& rng);

// Empty melodies and melodies of one note among short ones.
MelodyList tinyMelodies(std::mt19937& rng);

// A melody, identical and transposed copies of it (by any amount, wrapping
// included) and an unrelated one.
MelodyList copiedMelodies(std::mt19937& rng, int notes);

}  // namespace counterpoint::testing
