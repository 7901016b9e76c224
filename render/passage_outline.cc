#include "render/passage_outline.h"

#include <algorithm>
#include <limits>

#include "render/voice_pitches.h"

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
  PassageOutline outline{base, base, {}, cMajor};
  PitchClassCounts asEntered;
  for (const VoiceSource& voice : record.voices) {
    const VoicePitches pitches(melodies_, voice, base);
    const int64_t transposition = pitches.transposition();
    outline.transpositions.push_back(transposition);
    const Pitch* const notes = melodies_[static_cast<size_t>(voice.melody)].data() + voice.start;
    const Pitch first = notes[0];
    const int32_t offset = voice.startInterval - unisonCode;
    const auto [low, high] = std::minmax_element(notes, notes + record.length);
    if (int64_t{*low} - first >= std::numeric_limits<int32_t>::min() &&
        int64_t{*high} - first + offset <= std::numeric_limits<int32_t>::max()) {
      // Nothing wraps: each note sounds where it stands in its melody,
      // moved by the transposition, and is itself as entered.
      outline.lowest = std::min(outline.lowest, *low + transposition);
      outline.highest = std::max(outline.highest, *high + transposition);
      const std::vector<Counts>& before = pitchClassesBefore(voice.melody);
      const Counts& from = before[static_cast<size_t>(voice.start)];
      const Counts& to = before[static_cast<size_t>(voice.start) + static_cast<size_t>(record.length)];
      for (size_t pitchClass = 0; pitchClass < from.size(); ++pitchClass)
        asEntered.addOfClass(static_cast<int>(pitchClass), static_cast<int>(to[pitchClass] - from[pitchClass]));
      continue;
    }
    for (int32_t t = 0; t < record.length; ++t) {
      const int64_t pitch = pitches.at(t);
      outline.lowest = std::min(outline.lowest, pitch);
      outline.highest = std::max(outline.highest, pitch);
      asEntered.add(pitch - transposition);
    }
  }
  outline.key = asEntered.key();
  return outline;
}

}  // namespace counterpoint::render
