#include "render/pitch_names.h"

#include <iterator>
#include <string_view>

#include "core/types.h"

namespace counterpoint::render {

namespace {

// Quality and number of the intervals within an octave, by semitones.
constexpr char simpleQuality[12] = {'P', 'm', 'M', 'm', 'M', 'P', 'A', 'P', 'm', 'M', 'm', 'M'};
constexpr int simpleNumber[12] = {1, 2, 2, 3, 3, 4, 4, 5, 6, 6, 7, 7};

// The same in words, within an octave and within the octave above it.
constexpr std::string_view simpleWords[12] = {"a unison",
                                              "a minor second",
                                              "a major second",
                                              "a minor third",
                                              "a major third",
                                              "a perfect fourth",
                                              "an augmented fourth (tritone)",
                                              "a perfect fifth",
                                              "a minor sixth",
                                              "a major sixth",
                                              "a minor seventh",
                                              "a major seventh"};
constexpr std::string_view compoundWords[12] = {
    "an octave",          "a minor ninth",      "a major ninth",         "a minor tenth",
    "a major tenth",      "a perfect eleventh", "an augmented eleventh", "a perfect twelfth",
    "a minor thirteenth", "a major thirteenth", "a minor fourteenth",    "a major fourteenth"};
constexpr std::string_view octaveCounts[] = {"two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"};

}  // namespace

std::optional<SpelledPitch> writtenSpelling(std::string_view written, int midiNote) {
  if (written.empty() || noteLetters.find(written[0]) == std::string_view::npos) return std::nullopt;
  const size_t letter = noteLetters.find(written[0]);
  size_t at = 1;
  int alter = 0;
  for (; at < written.size() && (written[at] == '#' || written[at] == 'b'); ++at) alter += written[at] == '#' ? 1 : -1;
  if (at == written.size() || alter < -2 || alter > 2) return std::nullopt;  // needs an octave; no triple sharps
  const int pitchClass = letterPitchClasses[letter] + alter;
  if (((midiNote - pitchClass) % semitonesPerOctave + semitonesPerOctave) % semitonesPerOctave != 0)
    return std::nullopt;
  return SpelledPitch{written[0], alter, (midiNote - pitchClass) / semitonesPerOctave - 1};
}

std::string spelledName(const SpelledPitch& pitch) {
  std::string name(1, pitch.step);
  name.append(static_cast<size_t>(pitch.alter < 0 ? -pitch.alter : pitch.alter), pitch.alter < 0 ? 'b' : '#');
  return name += std::to_string(pitch.octave);
}

std::string intervalName(int64_t semitones) {
  const std::string_view sign = semitones < 0 ? "-" : "";
  const int64_t size = semitones < 0 ? -semitones : semitones;
  const int64_t octaves = size / semitonesPerOctave;
  const int64_t within = size % semitonesPerOctave;
  return std::string(sign) + simpleQuality[within] + std::to_string(simpleNumber[within] + 7 * octaves);
}

std::string intervalWords(int64_t semitones) {
  const int64_t size = semitones < 0 ? -semitones : semitones;
  const int64_t octaves = size / semitonesPerOctave;
  const int64_t within = size % semitonesPerOctave;
  std::string words;
  if (octaves < 2) {
    words = octaves == 0 ? simpleWords[within] : compoundWords[within];
  } else {
    const size_t count = static_cast<size_t>(octaves - 2);
    words = (count < std::size(octaveCounts) ? std::string(octaveCounts[count]) : std::to_string(octaves)) + " octaves";
    if (within != 0) words += " and " + std::string(simpleWords[within]);
  }
  return semitones < 0 ? words + " below" : words;
}

std::string transpositionWords(int64_t semitones) {
  if (semitones == 0) return "at the unison";
  std::string words = semitones > 0 ? "up " : "down ";
  return words += intervalWords(semitones > 0 ? semitones : -semitones);
}

}  // namespace counterpoint::render
