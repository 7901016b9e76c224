#include "render/record_check.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "search/alignment.h"

namespace counterpoint::render {

namespace {

using MaybeRefusal = std::optional<Refusal>;

Refusal refusal(std::string_view field, int32_t value, const std::string& why) {
  return {"--record: " + std::string(field) + " " + std::to_string(value) + ": " + why};
}

MaybeRefusal checkMelodyNumber(const MelodyList& melodies, std::string_view field, int32_t melody) {
  if (melody >= 0 && static_cast<size_t>(melody) < melodies.size()) return std::nullopt;
  if (melodies.empty()) return refusal(field, melody, "there are no melodies");
  return refusal(field, melody,
                 "no such melody; the melodies are numbered 0 to " + std::to_string(melodies.size() - 1));
}

MaybeRefusal checkStart(const MelodyList& melodies, std::string_view field, int32_t start, int32_t melody) {
  const size_t notes = melodies[static_cast<size_t>(melody)].size();
  if (start >= 0 && static_cast<size_t>(start) < notes) return std::nullopt;
  const std::string name = "melody " + std::to_string(melody);
  if (notes == 0) return refusal(field, start, name + " has no notes");
  return refusal(field, start, "no such note; " + name + " has notes 0 to " + std::to_string(notes - 1));
}

MaybeRefusal checkStartInterval(std::string_view field, IntervalCode interval) {
  if (interval >= lowestStartInterval && interval <= highestStartInterval) return std::nullopt;
  return refusal(field, interval,
                 "start intervals run from " + std::to_string(lowestStartInterval) + " (unison) to " +
                     std::to_string(highestStartInterval) + " (octave)");
}

// The first refusal of the voices' melody numbers and starts, in field order.
MaybeRefusal checkVoices(const MelodyList& melodies, const std::vector<std::string_view>& melodyFields,
                         const std::vector<std::string_view>& startFields, const UpToThree<VoiceSource>& voices) {
  for (size_t v = 0; v < voices.size(); ++v)
    if (MaybeRefusal r = checkMelodyNumber(melodies, melodyFields[v], voices[v].melody)) return r;
  for (size_t v = 0; v < voices.size(); ++v)
    if (MaybeRefusal r = checkStart(melodies, startFields[v], voices[v].start, voices[v].melody)) return r;
  return std::nullopt;
}

int32_t measured(const MelodyList& melodies, const VoiceSource& first, const VoiceSource& second,
                 IntervalCode startInterval) {
  return alignmentLength(melodies[static_cast<size_t>(first.melody)], melodies[static_cast<size_t>(second.melody)],
                         first.start, second.start, startInterval);
}

std::string voicesText(const MeasuredPair& pair) {
  static constexpr std::string_view ordinals[] = {"first", "second", "third"};
  return "the " + std::string(ordinals[pair.firstVoice]) + " and " + std::string(ordinals[pair.secondVoice]) +
         " voices";
}

std::string notesText(int32_t notes) { return std::to_string(notes) + (notes == 1 ? " note" : " notes"); }

UpToThree<VoiceSource> voicesOf(const TwoPartCounterpoint& r) {
  return {{r.firstMelody, r.firstStart, 1}, {r.secondMelody, r.secondStart, r.startInterval}};
}

UpToThree<VoiceSource> voicesOf(const ThreePartCounterpoint& r) {
  return {{r.firstMelody, r.firstStart, 1},
          {r.secondMelody, r.secondStart, r.secondInterval},
          {r.thirdMelody, r.thirdStart, r.thirdInterval}};
}

// The pairs of a three-part record's voices, each at the start interval
// between them, with the field of the record that sets that interval.
struct ThreePartPair {
  size_t firstVoice, secondVoice;
  IntervalCode startInterval;
  std::string_view field;
  int32_t fieldValue;
};

std::array<ThreePartPair, 3> pairsOf(const ThreePartCounterpoint& r) {
  return {{{0, 1, r.secondInterval, "secondInterval", r.secondInterval},
           {0, 2, r.thirdInterval, "thirdInterval", r.thirdInterval},
           {1, 2, r.thirdInterval - r.secondInterval + 1, "thirdInterval", r.thirdInterval}}};
}

OrRefusal<CheckedRecord> checkTwoPart(const MelodyList& melodies, const TwoPartCounterpoint& r,
                                      std::optional<int32_t> minLength) {
  const UpToThree<VoiceSource> voices = voicesOf(r);
  if (MaybeRefusal refused =
          checkVoices(melodies, {"firstMelody", "secondMelody"}, {"firstStart", "secondStart"}, voices))
    return *refused;
  if (r.firstMelody == r.secondMelody && r.firstStart == r.secondStart)
    return refusal("secondStart", r.secondStart, "a melody is never set against itself from the same note");
  if (MaybeRefusal refused = checkStartInterval("startInterval", r.startInterval)) return *refused;

  const int32_t length = measured(melodies, voices[0], voices[1], r.startInterval);
  if (length == 0)
    return refusal("startInterval", r.startInterval, "forbidden at the first note, so there is no passage");
  if (r.length != length) return refusal("length", r.length, "this alignment measures " + notesText(length));
  if (minLength && length < *minLength)
    return refusal("length", r.length, "below --min-length " + std::to_string(*minLength));
  return CheckedRecord{voices, {{0, 1, r.startInterval, length}}, length};
}

OrRefusal<CheckedRecord> checkThreePart(const MelodyList& melodies, const ThreePartCounterpoint& r,
                                        std::optional<int32_t> minLength) {
  const UpToThree<VoiceSource> voices = voicesOf(r);
  if (MaybeRefusal refused = checkVoices(melodies, {"firstMelody", "secondMelody", "thirdMelody"},
                                         {"firstStart", "secondStart", "thirdStart"}, voices))
    return *refused;
  if (r.firstMelody == r.secondMelody && r.firstStart == r.secondStart)
    return refusal("secondStart", r.secondStart, "the second voice would be the first voice itself");
  if (r.firstMelody == r.thirdMelody && r.firstStart == r.thirdStart)
    return refusal("thirdStart", r.thirdStart, "the third voice would be the first voice itself");
  if (r.secondMelody == r.thirdMelody && r.secondStart == r.thirdStart)
    return refusal("thirdStart", r.thirdStart, "the third voice would be the second voice itself");
  if (MaybeRefusal refused = checkStartInterval("secondInterval", r.secondInterval)) return *refused;
  if (MaybeRefusal refused = checkStartInterval("thirdInterval", r.thirdInterval)) return *refused;
  if (r.thirdInterval < r.secondInterval)
    return refusal(
        "thirdInterval", r.thirdInterval,
        "below secondInterval " + std::to_string(r.secondInterval) + "; the third voice never starts below the second");

  // Each pair is named by the interval field that sets it.
  UpToThree<MeasuredPair> pairs;
  for (const ThreePartPair& p : pairsOf(r)) {
    const MeasuredPair pair{p.firstVoice, p.secondVoice, p.startInterval,
                            measured(melodies, voices[p.firstVoice], voices[p.secondVoice], p.startInterval)};
    if (pair.length == 0)
      return refusal(p.field, p.fieldValue,
                     voicesText(pair) + " start at interval code " + std::to_string(p.startInterval) +
                         ", forbidden at the first note");
    if (minLength && pair.length < *minLength)
      return refusal(p.field, p.fieldValue,
                     voicesText(pair) + " sound together for " + std::to_string(pair.length) +
                         " notes, below --min-length " + std::to_string(*minLength));
    pairs.push_back(pair);
  }
  const int32_t length = std::min_element(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
                           return a.length < b.length;
                         })->length;
  return CheckedRecord{voices, pairs, length};
}

}  // namespace

OrRefusal<CheckedRecord> listedRecord(const MelodyList& melodies, const ListedRecord& record,
                                      std::span<const int32_t> pairLengths) {
  if (std::find(pairLengths.begin(), pairLengths.end(), 0) != pairLengths.end())
    return checkRecord(melodies, record, std::nullopt);
  const UpToThree<VoiceSource> voices = std::visit([](const auto& listed) { return voicesOf(listed); }, record);
  const int32_t length = *std::min_element(pairLengths.begin(), pairLengths.end());
  // A voice whose notes run past its melody's end (a start at its end is
  // listed at the shortest minimum lengths): refused as checkRecord refuses.
  for (const VoiceSource& voice : voices)
    if (voice.melody < 0 || static_cast<size_t>(voice.melody) >= melodies.size() || voice.start < 0 ||
        static_cast<uint64_t>(voice.start) + static_cast<uint64_t>(length) >
            melodies[static_cast<size_t>(voice.melody)].size())
      return checkRecord(melodies, record, std::nullopt);
  if (const auto* twoPart = std::get_if<TwoPartCounterpoint>(&record))
    return CheckedRecord{voices, {{0, 1, twoPart->startInterval, pairLengths[0]}}, pairLengths[0]};
  const ThreePartCounterpoint& threePart = std::get<ThreePartCounterpoint>(record);
  CheckedRecord checked{voices, {}, length};
  const std::array<ThreePartPair, 3> pairs = pairsOf(threePart);
  for (size_t p = 0; p < pairs.size(); ++p)
    checked.pairs.push_back({pairs[p].firstVoice, pairs[p].secondVoice, pairs[p].startInterval, pairLengths[p]});
  return checked;
}

OrRefusal<CheckedRecord> checkRecord(const MelodyList& melodies, const ListedRecord& record,
                                     std::optional<int32_t> minLength) {
  if (const auto* twoPart = std::get_if<TwoPartCounterpoint>(&record))
    return checkTwoPart(melodies, *twoPart, minLength);
  return checkThreePart(melodies, std::get<ThreePartCounterpoint>(record), minLength);
}

}  // namespace counterpoint::render
