// Names of notes, intervals, start intervals and melodies, and numbers in
// words: the names are the program's own, handed over in the data.

// The key of a MIDI note: whether it is black, whether its name is bold.
const keyOf = (pitch) => data.keys[pitch - data.lowestMidiNote];

// "Bb4": a MIDI note's name in a passage's key (a picture's key column).
const noteNameInKey = (pitch, key) => data.keyNoteNames[key][pitch - data.lowestMidiNote];

// "up a major tenth": a transposition of a row's voice, in semitones.
const transpositionWordsOf = new Map(data.transpositionWords);
const transpositionWords = (semitones) => transpositionWordsOf.get(semitones);

// "P1", "m3", "-M10": an interval between two MIDI notes.
const intervalName = (semitones) => data.intervalNames.names[semitones - data.intervalNames.from];

// A start interval as the filters and the tables name it: "P1 (unison)", "M3 above".
const startIntervalNames = new Map(data.startIntervals.map(({ code, name }) => [code, name]));
const startIntervalName = (code) => startIntervalNames.get(code);

// ---- Melodies by name, and where a voice stands in its score.

const hasNames = data.names.length > 0;
const nameOf = (melody, column) => (hasNames ? melodyName[column](data.names[melody]) : "");

// "BWV 10.7 · Alto": the piece and the part, those the legend names, as
// counterpoint-render names a voice; empty when it names neither.
function sourceName(melody) {
  const piece = nameOf(melody, "piece"), part = nameOf(melody, "part");
  return piece === "" || part === "" || part === piece ? piece || part : piece + " \u00b7 " + part;
}

// The source's name, or without one the melody's number.
const melodyLabel = (melody) => sourceName(melody) || "melody " + melody;

function melodyTitle(melody) {
  const notes = notesText(data.melodies[melody].length);
  if (!hasNames) return "melody " + melody + ", " + notes;
  const facts = ["voice", "file", "start"].map((column) => nameOf(melody, column)).filter((fact) => fact !== "");
  return "melody " + melody + ": " + melodyLabel(melody) + (facts.length ? ", " + facts.join(", ") : "") + ", " + notes;
}

// Where a voice of `length` notes from `start` stands, as
// counterpoint-render says it: "m. 14 beat 3 \u2192 m. 25", the measure
// and beat of its first note and the measure of its last where it is
// another; empty when the legend does not place the first.
function placeText(melody, start, length) {
  const places = data.places[melody];
  if (!places || start < 0 || start >= places.measures.length || places.measures[start] === "") return "";
  const beat = places.beats[start];
  const first = "m. " + places.measures[start] + (beat === "" ? "" : " beat " + beat);
  const last = places.measures[start + length - 1];
  return last === undefined || last === "" || last === places.measures[start] ? first : first + " \u2192 m. " + last;
}

// The place, or "note 11" (counted from 0, as in the listings) where the
// score does not tell.
const voicePlaceText = (melody, start, length) => placeText(melody, start, length) || "note " + start;

// Whether two voices stand at the same moment of one piece: their first
// notes have the same onset in the same file.
function sameMoment(first, second) {
  if (!hasNames || !data.places[first.melody] || !data.places[second.melody]) return false;
  if (nameOf(first.melody, "file") !== nameOf(second.melody, "file") ||
      nameOf(first.melody, "piece") !== nameOf(second.melody, "piece")) return false;
  const onset = (voice) => data.places[voice.melody].onsets[voice.start];
  return onset(first) !== undefined && onset(first) !== "" && onset(first) === onset(second);
}

const numberText = (value) => value.toLocaleString("en-US");
const notesText = (count) => numberText(count) + (count === 1 ? " note" : " notes");
