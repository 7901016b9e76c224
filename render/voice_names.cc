#include "render/voice_names.h"

namespace counterpoint::render {

namespace {

const NotePlace* placeOf(const MelodySource& source, int64_t note) {
  if (note < 0 || static_cast<uint64_t>(note) >= source.places.size()) return nullptr;
  return &source.places[static_cast<size_t>(note)];
}

}  // namespace

std::string sourceName(const MelodySource& source) {
  if (source.piece.empty() || source.part.empty() || source.part == source.piece)
    return source.piece.empty() ? source.part : source.piece;
  return source.piece + " \u00b7 " + source.part;
}

std::string placeText(const MelodySource& source, int64_t first, int64_t length) {
  const NotePlace* start = placeOf(source, first);
  if (start == nullptr || start->measure.empty()) return "";
  std::string text = "m. " + start->measure + (start->beat.empty() ? "" : " beat " + start->beat);
  const NotePlace* end = placeOf(source, first + length - 1);
  if (end != nullptr && !end->measure.empty() && end->measure != start->measure) text += " \u2192 m. " + end->measure;
  return text;
}

Passage namedFromLegend(Passage passage, const std::vector<MelodySource>& sources) {
  for (PassageVoice& voice : passage.voices) {
    const MelodySource& source = sources[static_cast<size_t>(voice.source.melody)];
    voice.name = sourceName(source);
    voice.place = placeText(source, voice.source.start, passage.length);
    voice.places.clear();
    for (int64_t t = 0; t < passage.length; ++t) {
      const NotePlace* place = placeOf(source, voice.source.start + t);
      voice.places.push_back(place ? *place : NotePlace{});
    }
  }
  return passage;
}

}  // namespace counterpoint::render
