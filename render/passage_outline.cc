#include "render/passage_outline.h"

#include <algorithm>
#include <limits>

#include "core/wrapping.h"

namespace counterpoint::render {

const std::vector<PassageOutliner::Counts>& PassageOutliner::pitchClassesBefore(int32_t melody) {
  std::vector<Counts>& before = pitchClassesBefore_[static_cast<size_t>(melody)];
  if (before.empty()) {
    const Melody& notes = melodies_[static_cast<size_t>(melody)];
    before.resize(notes.size() + 1, Counts{});
    for (size_t n = 0; n < notes.size(); ++n) {
      before[n + 1] = before[n];
      ++before[n + 1][static_cast<size_t>(pitchClassOf(notes[n]))];
    }
  }
  return before;
}

PassageOutline PassageOutliner::outline(const CheckedRecord& record) {
  const VoiceSource& firstVoice = record.voices[0];
  const Pitch base = melodies_[static_cast<size_t>(firstVoice.melody)][static_cast<size_t>(firstVoice.start)];
  // Each note as the semitones above base, wrapped as the search wraps
  // them: its voice's steps from its own first note plus its start
  // interval (VoicePitches).
  int32_t lowest = 0, highest = 0;
  PassageOutline outline{base, base, {}, cMajor};
  PitchClassCounts asEntered;
  for (const VoiceSource& voice : record.voices) {
    const Melody& melody = melodies_[static_cast<size_t>(voice.melody)];
    const Pitch* const notes = melody.data() + voice.start;
    const Pitch first = notes[0];
    const int32_t offset = voice.startInterval - unisonCode;
    outline.transpositions.push_back(int64_t{base} + offset - first);
    const auto [low, high] = std::minmax_element(notes, notes + record.length);
    if (int64_t{*low} - first >= std::numeric_limits<int32_t>::min() &&
        int64_t{*high} - first + offset <= std::numeric_limits<int32_t>::max()) {
      // Nothing wraps: each note lies as far above base as it lies above
      // the voice's first note, and the offset on top, and is itself as
      // entered.
      lowest = std::min(lowest, static_cast<int32_t>(*low - first + offset));
      highest = std::max(highest, static_cast<int32_t>(*high - first + offset));
      const std::vector<Counts>& before = pitchClassesBefore(voice.melody);
      const Counts& from = before[static_cast<size_t>(voice.start)];
      const Counts& to = before[static_cast<size_t>(voice.start) + static_cast<size_t>(record.length)];
      for (size_t pitchClass = 0; pitchClass < from.size(); ++pitchClass)
        asEntered.addOfClass(static_cast<int>(pitchClass), static_cast<int>(to[pitchClass] - from[pitchClass]));
      continue;
    }
    // A note as entered: the voice's first note as entered, and as far
    // above it as the note lies above base, less the offset.
    const int64_t enteredBelowBase = int64_t{first} - offset;
    for (int32_t t = 0; t < record.length; ++t) {
      const int32_t above = wrapAdd(wrapSub(notes[t], first), offset);
      lowest = std::min(lowest, above);
      highest = std::max(highest, above);
      asEntered.add(enteredBelowBase + above);
    }
  }
  outline.lowest = int64_t{base} + lowest;
  outline.highest = int64_t{base} + highest;
  outline.key = asEntered.key();
  return outline;
}

}  // namespace counterpoint::render
