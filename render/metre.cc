#include "render/metre.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "render/tempo.h"

namespace counterpoint::render {

namespace {

// "14", "29/3" (an onset) or "2.5" (a beat) as a number; the metre is
// told by whole numbers of beats and notes, which the test below allows
// for the rounding of thirds.
std::optional<double> number(std::string_view text) {
  const size_t slash = text.find('/');
  const std::string_view numerator = text.substr(0, slash);
  double value = 0;
  const auto [end, error] = std::from_chars(numerator.data(), numerator.data() + numerator.size(), value);
  if (numerator.empty() || error != std::errc{} || end != numerator.data() + numerator.size() || !std::isfinite(value))
    return std::nullopt;
  if (slash == std::string_view::npos) return value;
  const std::optional<double> denominator = number(text.substr(slash + 1));
  if (!denominator || *denominator == 0 || text.substr(slash + 1).find('/') != std::string_view::npos)
    return std::nullopt;
  return value / *denominator;
}

std::optional<int64_t> whole(double value) {
  constexpr double tolerance = 1e-6;
  const double rounded = std::round(value);
  if (!std::isfinite(value) || std::abs(value - rounded) > tolerance || std::abs(rounded) > 1e9) return std::nullopt;
  return static_cast<int64_t>(rounded);
}

struct PlacedNote {
  std::string measure;
  std::optional<double> measureNumber;
  std::optional<double> beat, onset;
};

// The time signature the notes tell, if they tell one.
std::optional<Metre> timeSignature(const std::vector<PlacedNote>& notes) {
  const auto timed = [](const PlacedNote& note) { return note.beat && note.onset; };
  std::optional<double> beatUnit;  // in quarter notes
  for (size_t t = 1; t < notes.size() && !beatUnit; ++t) {
    const PlacedNote &before = notes[t - 1], &note = notes[t];
    if (note.measure == before.measure && timed(note) && timed(before) && *note.beat != *before.beat)
      beatUnit = (*note.onset - *before.onset) / (*note.beat - *before.beat);
  }
  if (!beatUnit || !(*beatUnit > 0)) return std::nullopt;
  const auto measureStart = [&](const PlacedNote& note) { return *note.onset - (*note.beat - 1) * *beatUnit; };
  for (size_t t = 1; t < notes.size(); ++t) {
    const PlacedNote &before = notes[t - 1], &note = notes[t];
    if (!note.measureNumber || !before.measureNumber || *note.measureNumber != *before.measureNumber + 1 ||
        !timed(note) || !timed(before))
      continue;
    const std::optional<int64_t> beats = whole((measureStart(note) - measureStart(before)) / *beatUnit);
    const std::optional<int64_t> beatType = whole(4 / *beatUnit);
    if (!beats || *beats <= 0 || !beatType) return std::nullopt;
    for (const int64_t type : {1, 2, 4, 8, 16, 32})
      if (*beatType == type) return Metre{static_cast<int>(*beats), static_cast<int>(type), {}, true};
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

Metre passageMetre(const Passage& passage) {
  const PassageVoice& first = passage.voices[0];
  const auto length = static_cast<size_t>(passage.length);
  bool placed = first.places.size() == length;
  for (size_t t = 0; placed && t < length; ++t) placed = !first.places[t].measure.empty();
  if (!placed) {
    Metre metre;
    for (int64_t t = 0; t <= passage.length; t += notesPerMeasure) metre.barLines.push_back(t);
    return metre;
  }
  std::vector<PlacedNote> notes;
  for (const NotePlace& place : first.places)
    notes.push_back({place.measure, number(place.measure), number(place.beat), number(place.onset)});
  Metre metre = timeSignature(notes).value_or(Metre{});
  metre.fromScore = true;
  metre.barLines = {0};
  for (size_t t = 1; t < length; ++t)
    if (notes[t].measure != notes[t - 1].measure) metre.barLines.push_back(static_cast<int64_t>(t));
  metre.barLines.push_back(passage.length);
  return metre;
}

}  // namespace counterpoint::render
