#include "render/voice_label.h"

#include <algorithm>

#include "render/pitch_names.h"
#include "rules/tables.h"

namespace counterpoint::render {

namespace {

std::string motionText(MotionCode motion) {
  if (motion > 0) return "similar motion";
  if (motion < 0) return "contrary motion";
  return "oblique motion";
}

template <typename Table>
bool contains(const Table& table, IntervalCode code) {
  return std::find(table.begin(), table.end(), code) != table.end();
}

// Which rule the step breaks.
std::string ruleText(IntervalCode code) {
  if (contains(dissonantIntervals, code)) return "a dissonance";
  if (contains(outOfRangeIntervals, code)) return "the voices too far apart";
  return "a perfect consonance reached in similar motion";
}

std::string octavesText(int64_t octaves) {
  const int64_t count = octaves < 0 ? -octaves : octaves;
  return std::string(octaves > 0 ? "up " : "down ") + std::to_string(count) + (count == 1 ? " octave" : " octaves");
}

}  // namespace

std::string voiceLabel(const Passage& passage, size_t index) {
  const PassageVoice& voice = passage.voices[index];
  const std::string melody =
      "melody " + std::to_string(voice.source.melody) + " from note " + std::to_string(voice.source.start);
  std::string label = "Voice " + std::to_string(index + 1) + ": ";
  if (voice.name.empty()) {
    label += melody + ", ";
  } else {
    label += voice.name + (voice.place.empty() ? "" : ", " + voice.place) + " (" + melody + "), ";
  }
  const int64_t octaves = passage.octaveShift / semitonesPerOctave;
  if (voice.transposition == 0) return label + (octaves == 0 ? "as entered" : "moved " + octavesText(octaves));
  label += "transposed " + transpositionWords(voice.transposition);
  return octaves == 0 ? label : label + " and moved " + octavesText(octaves);
}

std::string forbiddenStepText(const ForbiddenNextStep& forbidden) {
  return "voices " + std::to_string(forbidden.firstVoice + 1) + " and " + std::to_string(forbidden.secondVoice + 1) +
         ": " + forbiddenStepReason(forbidden.step);
}

std::string forbiddenStepReason(const PairStep& step) {
  return motionText(step.motion) + " into " + intervalWords(static_cast<int64_t>(step.interval) - unisonCode) + ", " +
         ruleText(step.interval);
}

}  // namespace counterpoint::render
