// The passage of a result, as counterpoint-render forms it: each voice's
// pitches from the melodies (every difference wrapped to 32 bits, as the
// search computes it), moved by the picture's octave shift, the notes
// after the passage, the forbidden next steps with their reasons, and the
// key its notes are named in; or
// why counterpoint-render refuses the record.

const wrap = (value) => value | 0;

function passageOf(kind, row) {
  const picture = kind.row.picture(row);
  if (typeof picture === "string") return { failure: picture };
  const sources = kind.voices(row);
  const length = kind.length(row);
  const shift = picturePart.octaveShift(picture);
  const base = data.melodies[sources[0].melody][sources[0].start];
  const voices = sources.map(({ melody, start, startInterval }) => {
    const notes = data.melodies[melody];
    const first = notes[start];
    const pitchAt = (index) => base + wrap(wrap(notes[start + index] - first) + (startInterval - data.unisonCode));
    const pitches = [];
    for (let t = 0; t < length; ++t) pitches.push(pitchAt(t) + shift);
    return {
      melody, start, pitches, name: sourceName(melody), place: placeText(melody, start, length),
      nextPitch: start + length < notes.length ? pitchAt(length) + shift : null,
      transposition: pitchAt(0) - first,
    };
  });
  const forbiddenNext = picturePart.forbiddenNext(picture).map((step) => ({
    firstVoice: forbiddenNextPart.firstVoice(step),
    secondVoice: forbiddenNextPart.secondVoice(step),
    reason: data.forbiddenStepReasons[forbiddenNextPart.reason(step)],
  }));
  return { voices, length, forbiddenNext, octaveShift: shift, key: picturePart.key(picture) };
}
