#include "render/passage_outline.h"

#include <algorithm>

#include "render/voice_pitches.h"

namespace counterpoint::render {

PassageOutline outlineOf(const MelodyList& melodies, const CheckedRecord& record) {
  const VoiceSource& first = record.voices[0];
  const Pitch base = melodies[static_cast<size_t>(first.melody)][static_cast<size_t>(first.start)];
  PassageOutline outline{base, base, {}, cMajor};
  outline.transpositions.reserve(record.voices.size());
  PitchClassCounts asEntered;
  for (const VoiceSource& source : record.voices) {
    const VoicePitches pitches(melodies, source, base);
    const int64_t transposition = pitches.transposition();
    for (int32_t t = 0; t < record.length; ++t) {
      const int64_t pitch = pitches.at(t);
      outline.lowest = std::min(outline.lowest, pitch);
      outline.highest = std::max(outline.highest, pitch);
      asEntered.add(pitch - transposition);
    }
    outline.transpositions.push_back(transposition);
  }
  outline.key = asEntered.key();
  return outline;
}

}  // namespace counterpoint::render
