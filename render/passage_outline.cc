#include "render/passage_outline.h"

#include <algorithm>

#include "core/wrapping.h"

namespace counterpoint::render {

PassageOutline outlineOf(const MelodyList& melodies, const CheckedRecord& record) {
  const VoiceSource& firstVoice = record.voices[0];
  const Pitch base = melodies[static_cast<size_t>(firstVoice.melody)][static_cast<size_t>(firstVoice.start)];
  // Each note as the semitones above base, wrapped as the search wraps
  // them: its voice's steps from its own first note plus its start
  // interval (VoicePitches).
  int32_t lowest = 0, highest = 0;
  PassageOutline outline{base, base, {}, cMajor};
  outline.transpositions.reserve(record.voices.size());
  PitchClassCounts asEntered;
  for (const VoiceSource& voice : record.voices) {
    const Melody& melody = melodies[static_cast<size_t>(voice.melody)];
    const Pitch first = melody[static_cast<size_t>(voice.start)];
    const int32_t offset = voice.startInterval - unisonCode;
    // A note as entered: the voice's first note as entered, and as far
    // above it as the note lies above base, less the offset.
    const int64_t enteredBelowBase = int64_t{first} - offset;
    const Pitch* notes = melody.data() + voice.start;
    for (int32_t t = 0; t < record.length; ++t) {
      const int32_t above = wrapAdd(wrapSub(notes[t], first), offset);
      lowest = std::min(lowest, above);
      highest = std::max(highest, above);
      asEntered.add(enteredBelowBase + above);
    }
    outline.transpositions.push_back(int64_t{base} + offset - first);
  }
  outline.lowest = int64_t{base} + lowest;
  outline.highest = int64_t{base} + highest;
  outline.key = asEntered.key();
  return outline;
}

}  // namespace counterpoint::render
