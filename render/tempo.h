// The time of a rendered passage, the same in every file: one quarter note
// per note, 96 quarter notes a minute, four to a measure where the score
// does not bar the passage (metre.h).
#pragma once

#include <cstdint>

namespace counterpoint::render {

inline constexpr uint32_t beatsPerMinute = 96;
inline constexpr int notesPerMeasure = 4;

}  // namespace counterpoint::render
