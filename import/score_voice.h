// One voice of a score as a reader found it: its melody notes in order, each
// with the place it starts at and whether a rest came before it, and the
// names that say where the voice came from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/types.h"

namespace counterpoint::importer {

struct VoiceNote {
  Pitch pitch;
  bool afterRest;  // a rest lies between this note and the one before
  uint64_t place;  // a measure index, a tick or a line, as the voice's placeUnit says
};

struct ScoreVoice {
  std::string name;       // the part, track or tune
  std::string voice;      // "voice 2", "channel 3"
  std::string placeUnit;  // "measure", "tick", "line"
  // When not empty, a place is an index into these names (measure numbers
  // as the score writes them); otherwise the place is the number itself.
  std::vector<std::string> placeNames;
  std::vector<VoiceNote> notes;

  // "measure 12", "tick 960", "line 7".
  std::string placeText(uint64_t place) const {
    return placeUnit + " " + (placeNames.empty() ? std::to_string(place) : placeNames.at(place));
  }
};

}  // namespace counterpoint::importer
