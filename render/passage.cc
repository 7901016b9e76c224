#include "render/passage.h"

#include <utility>

#include "core/motion.h"
#include "core/wrapping.h"
#include "render/voice_pitches.h"

namespace counterpoint::render {

namespace {

const Melody& melodyOf(const MelodyList& melodies, const VoiceSource& voice) {
  return melodies[static_cast<size_t>(voice.melody)];
}

// The note `index` notes after the voice's start.
Pitch noteOf(const MelodyList& melodies, const VoiceSource& voice, int32_t index) {
  return melodyOf(melodies, voice)[static_cast<size_t>(voice.start) + static_cast<size_t>(index)];
}

bool hasNote(const MelodyList& melodies, const VoiceSource& voice, int32_t index) {
  return static_cast<size_t>(voice.start) + static_cast<size_t>(index) < melodyOf(melodies, voice).size();
}

// The step of the pair into its note pair `index`, formed as the search forms it.
PairStep stepInto(const MelodyList& melodies, const VoiceSource& first, const VoiceSource& second,
                  IntervalCode startInterval, int32_t index) {
  const auto note = [&](const VoiceSource& v, int32_t i) { return noteOf(melodies, v, i); };
  const MotionCode motion = motionOf(wrapSub(note(first, index), note(first, index - 1)),
                                     wrapSub(note(second, index), note(second, index - 1)));
  const int32_t startOffset = wrapSub(note(second, 0), note(first, 0));
  const IntervalCode interval =
      wrapAdd(startInterval, wrapSub(wrapSub(note(second, index), note(first, index)), startOffset));
  return {motion, interval};
}

}  // namespace

Passage passageOf(const MelodyList& melodies, const CheckedRecord& record) {
  Passage passage{{}, record.length, forbiddenNextOf(melodies, record)};
  const Pitch base = noteOf(melodies, record.voices[0], 0);
  passage.voices.reserve(record.voices.size());
  for (const VoiceSource& source : record.voices) {
    const VoicePitches pitches(melodies, source, base);
    PassageVoice voice{source, {}, std::nullopt, 0};
    voice.pitches.reserve(static_cast<size_t>(record.length));
    for (int32_t t = 0; t < record.length; ++t) voice.pitches.push_back(pitches.at(t));
    if (hasNote(melodies, source, record.length)) voice.nextPitch = pitches.at(record.length);
    voice.transposition = pitches.transposition();
    passage.voices.push_back(std::move(voice));
  }
  return passage;
}

UpToThree<ForbiddenNextStep> forbiddenNextOf(const MelodyList& melodies, const CheckedRecord& record) {
  UpToThree<ForbiddenNextStep> forbidden;
  for (const MeasuredPair& pair : record.pairs) {
    const VoiceSource& first = record.voices[pair.firstVoice];
    const VoiceSource& second = record.voices[pair.secondVoice];
    // A pair measured no further than the passage, with notes left in both
    // melodies, stopped at a forbidden step.
    if (pair.length == record.length && hasNote(melodies, first, record.length) &&
        hasNote(melodies, second, record.length))
      forbidden.push_back(
          {pair.firstVoice, pair.secondVoice, stepInto(melodies, first, second, pair.startInterval, record.length)});
  }
  return forbidden;
}

}  // namespace counterpoint::render
