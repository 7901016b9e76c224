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
  if (contains(outOfRangeIntervals, code)) return "too far apart";
  return "a perfect interval";
}

}  // namespace

std::string voiceLabel(const PassageVoice& voice, size_t index) {
  std::string label = "Voice " + std::to_string(index + 1) + ": melody " + std::to_string(voice.source.melody) +
                      " from note " + std::to_string(voice.source.start) + ", ";
  if (voice.transposition == 0) return label + "as entered";
  return label + "transposed " + (voice.transposition > 0 ? "+" : "") + std::to_string(voice.transposition);
}

std::string forbiddenStepText(const ForbiddenNextStep& forbidden) {
  const IntervalCode code = forbidden.step.interval;
  return "voices " + std::to_string(forbidden.firstVoice + 1) + "-" + std::to_string(forbidden.secondVoice + 1) +
         ": " + motionText(forbidden.step.motion) + " into " + intervalName(static_cast<int64_t>(code) - 1) +
         " (code " + std::to_string(code) + "), " + ruleText(code);
}

}  // namespace counterpoint::render
