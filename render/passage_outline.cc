#include "render/passage_outline.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "render/voice_pitches.h"

namespace counterpoint::render {

const PassageOutliner::MelodyTables& PassageOutliner::tablesOf(int32_t melody) {
  MelodyTables& tables = tables_[static_cast<size_t>(melody)];
  if (tables.pitchClassesBefore.empty()) {
    const Melody& notes = melodies_[static_cast<size_t>(melody)];
    const size_t count = notes.size();
    tables.pitchClassesBefore.resize(count + 1, Counts{});
    for (size_t n = 0; n < count; ++n) {
      tables.pitchClassesBefore[n + 1] = tables.pitchClassesBefore[n];
      ++tables.pitchClassesBefore[n + 1][static_cast<size_t>(pitchClassOf(notes[n]))];
    }
    const size_t levels = std::min<size_t>(spanLevels, std::bit_width(count));
    tables.runs.resize(levels * count);
    for (size_t n = 0; n < count; ++n) tables.runs[n] = {notes[n], notes[n]};
    for (size_t level = 1, half = 1; level < levels; ++level, half *= 2) {
      const Extremes* const shorter = &tables.runs[(level - 1) * count];
      Extremes* const runs = &tables.runs[level * count];
      for (size_t n = 0; n + 2 * half <= count; ++n)
        runs[n] = {std::min(shorter[n].lowest, shorter[n + half].lowest),
                   std::max(shorter[n].highest, shorter[n + half].highest)};
    }
  }
  return tables;
}

PassageOutliner::Extremes PassageOutliner::extremesOf(const Melody& notes, const MelodyTables& tables, size_t start,
                                                      size_t length) {
  // Runs of one span, one after another from the first note, and the one
  // that ends at the last note, overlapping the one before it: two runs
  // for up to twice the longest span.
  const size_t level = std::min<size_t>(std::bit_width(length), spanLevels) - 1;
  const size_t span = size_t{1} << level;
  const Extremes* const runs = &tables.runs[level * notes.size()];
  const size_t last = start + length - span;
  Extremes found = runs[last];
  for (size_t at = start; at < last; at += span) {
    found.lowest = std::min(found.lowest, runs[at].lowest);
    found.highest = std::max(found.highest, runs[at].highest);
  }
  return found;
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
    const Pitch first = pitches.first();
    const int32_t offset = voice.startInterval - unisonCode;
    const Melody& melody = melodies_[static_cast<size_t>(voice.melody)];
    const MelodyTables& tables = tablesOf(voice.melody);
    const Extremes extremes =
        extremesOf(melody, tables, static_cast<size_t>(voice.start), static_cast<size_t>(record.length));
    if (int64_t{extremes.lowest} - first >= std::numeric_limits<int32_t>::min() &&
        int64_t{extremes.highest} - first + offset <= std::numeric_limits<int32_t>::max()) {
      // Nothing wraps: each note sounds where it stands in its melody,
      // moved by the transposition, and is itself as entered.
      outline.lowest = std::min(outline.lowest, extremes.lowest + transposition);
      outline.highest = std::max(outline.highest, extremes.highest + transposition);
      const std::vector<Counts>& before = tables.pitchClassesBefore;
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
