// For the import tests: the pitches of a score's voices as plain lists, and
// the text of the import failure an action throws.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "import/import_failure.h"
#include "import/score_voice.h"

namespace counterpoint::testing {

using Pitches = std::vector<std::vector<int>>;

// The pitches of each voice that holds notes, in order.
inline Pitches pitchesOf(const std::vector<importer::ScoreVoice>& voices) {
  Pitches pitches;
  for (const importer::ScoreVoice& voice : voices) {
    if (voice.notes.empty()) continue;
    auto& melody = pitches.emplace_back();
    for (const importer::VoiceNote& note : voice.notes) melody.push_back(note.pitch);
  }
  return pitches;
}

// "what (where)" of the ImportFailure the action throws, or "(no failure)".
template <typename Action>
std::string failureOf(Action&& action) {
  try {
    std::forward<Action>(action)();
  } catch (const importer::ImportFailure& failure) {
    return importer::failureText(failure);
  }
  return "(no failure)";
}

}  // namespace counterpoint::testing
