// For the import tests: the pitches of voices as plain lists, and the text
// of the failure an action throws.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "import/import_failure.h"
#include "import/score_voice.h"

namespace counterpoint::importer::testing {

using Pitches = std::vector<std::vector<int>>;

// The pitches of each voice that holds notes, in order.
inline Pitches pitchesOf(const std::vector<ScoreVoice>& voices) {
  Pitches pitches;
  for (const ScoreVoice& voice : voices) {
    if (voice.notes.empty()) continue;
    auto& melody = pitches.emplace_back();
    for (const VoiceNote& note : voice.notes) melody.push_back(note.pitch);
  }
  return pitches;
}

// "what (where)" of the ImportFailure the action throws, or "(no failure)".
template <typename Action>
std::string failureOf(Action&& action) {
  try {
    std::forward<Action>(action)();
  } catch (const ImportFailure& failure) {
    return failureText(failure);
  }
  return "(no failure)";
}

}  // namespace counterpoint::importer::testing
