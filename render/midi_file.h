// The passage as a Standard MIDI File of format 1: a tempo track, then one
// track per voice on the voice's own channel and instrument, every note a
// quarter note at 96 beats per minute.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "render/passage.h"
#include "render/tempo.h"

namespace counterpoint::render {

inline constexpr uint16_t midiTicksPerQuarter = 480;
inline constexpr uint32_t microsecondsPerQuarter = 60'000'000 / beatsPerMinute;
inline constexpr uint8_t noteOnVelocity = 80;
inline constexpr uint8_t noteOffVelocity = 64;

// The bytes of the file. The passage's pitches lie within 0..127.
std::string midiFile(const Passage& passage, std::string_view title);

}  // namespace counterpoint::render
