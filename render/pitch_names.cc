#include "render/pitch_names.h"

#include <string_view>

namespace counterpoint::render {

namespace {

constexpr SpelledPitch pitchClasses[12] = {{'C', 0, 0}, {'C', 1, 0}, {'D', 0, 0}, {'D', 1, 0},
                                           {'E', 0, 0}, {'F', 0, 0}, {'F', 1, 0}, {'G', 0, 0},
                                           {'G', 1, 0}, {'A', 0, 0}, {'A', 1, 0}, {'B', 0, 0}};

// Quality and number of the intervals within an octave, by semitones.
constexpr char simpleQuality[12] = {'P', 'm', 'M', 'm', 'M', 'P', 'A', 'P', 'm', 'M', 'm', 'M'};
constexpr int simpleNumber[12] = {1, 2, 2, 3, 3, 4, 4, 5, 6, 6, 7, 7};

}  // namespace

SpelledPitch spelledPitch(int midiNote) {
  const int octave = (midiNote >= 0 ? midiNote / 12 : (midiNote - 11) / 12) - 1;
  SpelledPitch spelled = pitchClasses[((midiNote % 12) + 12) % 12];
  spelled.octave = octave;
  return spelled;
}

std::string noteName(int midiNote) {
  const SpelledPitch p = spelledPitch(midiNote);
  return std::string(1, p.step) + (p.alter ? "#" : "") + std::to_string(p.octave);
}

std::string intervalName(int64_t semitones) {
  const std::string_view sign = semitones < 0 ? "-" : "";
  const int64_t size = semitones < 0 ? -semitones : semitones;
  const int64_t octaves = size / 12;
  const int64_t within = size % 12;
  return std::string(sign) + simpleQuality[within] + std::to_string(simpleNumber[within] + 7 * octaves);
}

}  // namespace counterpoint::render
