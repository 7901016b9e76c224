#include "report/page_data.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>
#include <tuple>

#include "render/key_signature.h"
#include "render/piano_roll_layout.h"
#include "render/pitch_names.h"
#include "render/pitch_placement.h"
#include "render/tempo.h"
#include "render/voice_label.h"
#include "render/voice_style.h"
#include "report/csv_table.h"
#include "report/json_text.h"
#include "report/page_rows.h"
#include "report/row_picture.h"
#include "rules/step_check.h"
#include "rules/tables.h"

namespace counterpoint::report {

namespace {

// The most a number takes, "-9223372036854775808", and a comma before it.
constexpr size_t numberBytes = 21;

// Writes the number at `at`; where it ends.
template <typename Integer>
char* putNumber(char* at, Integer value) {
  if (value >= 0 && value < 10) {
    *at = static_cast<char>('0' + value);
    return at + 1;
  }
  return std::to_chars(at, at + numberBytes, value).ptr;
}

// JSON text added to the text written, gathered a block at a time: a
// row's numbers and punctuation are written into the block, and the block
// is added when it fills and when the writer is done.
class Json {
 public:
  explicit Json(cli::PieceBuffer& out) : out_(out) {}
  Json(const Json&) = delete;
  Json& operator=(const Json&) = delete;
  ~Json() { flush(); }

  Json& raw(std::string_view text) {
    if (text.size() > room()) {
      flush();
      if (text.size() > block_.size()) {
        out_.add(text);
        return *this;
      }
    }
    std::copy(text.begin(), text.end(), block_.begin() + static_cast<ptrdiff_t>(used_));
    used_ += text.size();
    return *this;
  }
  Json& raw(char c) {
    if (room() == 0) flush();
    block_[used_++] = c;
    return *this;
  }
  Json& number(int64_t value) { return digits(value); }
  Json& unsignedNumber(uint64_t value) { return digits(value); }
  Json& string(std::string_view text) {
    flush();
    appendJsonString(out_.text(), text);
    out_.spill();
    return *this;
  }
  Json& key(std::string_view name) { return string(name).raw(":"); }
  template <typename Range>
  Json& numbers(const Range& values) {
    raw("[");
    bool first = true;
    for (const auto value : values) {
      if (!first) raw(",");
      first = false;
      number(value);
    }
    return raw("]");
  }

  // Writes at most `bytes` bytes in one go: write(at) writes them from at
  // on and tells where it ended.
  template <typename Write>
  Json& direct(size_t bytes, Write&& write) {
    if (room() < bytes) flush();
    used_ = static_cast<size_t>(write(block_.data() + used_) - block_.data());
    return *this;
  }

  // Adds what the block holds to the text written.
  void flush() {
    out_.add(std::string_view(block_.data(), used_));
    used_ = 0;
  }

 private:
  size_t room() const { return block_.size() - used_; }

  template <typename Integer>
  Json& digits(Integer value) {
    return direct(numberBytes, [&](char* at) { return putNumber(at, value); });
  }

  cli::PieceBuffer& out_;
  std::array<char, 16384> block_;
  size_t used_ = 0;
};

template <typename Range>
void writeStrings(Json& json, const Range& texts) {
  json.raw("[");
  bool first = true;
  for (const auto& text : texts) {
    if (!first) json.raw(",");
    first = false;
    json.string(text);
  }
  json.raw("]");
}

// Each melody's names, in the order of melodyNameColumns.
void writeNames(Json& json, const std::vector<MelodySource>& names) {
  json.raw("[");
  for (size_t m = 0; m < names.size(); ++m) {
    const MelodySource& name = names[m];
    json.raw(m ? ",\n" : "\n");
    writeStrings(json, std::array<std::string_view, melodyNameColumns.size()>{name.file, name.piece, name.part,
                                                                              name.voice, name.start});
  }
  json.raw("]");
}

// Where each note of each melody stands in its score, or null for a melody
// the legend places no note of: its measures, beats, onsets and spellings,
// each a list by note.
void writePlaces(Json& json, const std::vector<MelodySource>& names) {
  json.raw("[");
  for (size_t m = 0; m < names.size(); ++m) {
    json.raw(m ? ",\n" : "\n");
    const std::vector<NotePlace>& places = names[m].places;
    if (places.empty()) {
      json.raw("null");
      continue;
    }
    const auto column = [&](std::string NotePlace::*field) {
      std::vector<std::string_view> entries;
      entries.reserve(places.size());
      for (const NotePlace& place : places) entries.push_back(place.*field);
      writeStrings(json, entries);
    };
    json.raw("{").key("measures");
    column(&NotePlace::measure);
    json.raw(",").key("beats");
    column(&NotePlace::beat);
    json.raw(",").key("onsets");
    column(&NotePlace::onset);
    json.raw(",").key("spellings");
    column(&NotePlace::spelling);
    json.raw("}");
  }
  json.raw("]");
}

void writeLengths(Json& json, const std::map<int32_t, uint64_t>& lengths) {
  json.raw("[");
  bool first = true;
  for (const auto& [length, count] : lengths) {
    json.raw(first ? "[" : ",[").number(length).raw(",").unsignedNumber(count).raw("]");
    first = false;
  }
  json.raw("]");
}

// A forbidden step's place in forbiddenSteps, where every step the rules
// forbid stands, looked up by motion and interval in a table made from it.
class ForbiddenStepPlaces {
 public:
  constexpr ForbiddenStepPlaces() {
    for (size_t s = 0; s < forbiddenSteps.size(); ++s) places_[slot(forbiddenSteps[s])] = static_cast<int16_t>(s);
  }

  constexpr int64_t of(const PairStep& step) const { return places_[slot(step)]; }

 private:
  static constexpr IntervalCode lowest =
      std::min_element(forbiddenSteps.begin(), forbiddenSteps.end(),
                       [](auto& a, auto& b) { return a.interval < b.interval; }) -> interval;
  static constexpr IntervalCode highest =
      std::max_element(forbiddenSteps.begin(), forbiddenSteps.end(),
                       [](auto& a, auto& b) { return a.interval < b.interval; }) -> interval;
  static constexpr size_t intervals = static_cast<size_t>(highest - lowest + 1);
  static constexpr size_t motions = 3;  // -1, 0, +1

  static constexpr size_t slot(const PairStep& step) {
    return static_cast<size_t>(step.motion + 1) * intervals + static_cast<size_t>(step.interval - lowest);
  }

  std::array<int16_t, motions * intervals> places_{};
};
constexpr ForbiddenStepPlaces forbiddenStepPlaces;
static_assert([] {
  for (const PairStep& step : forbiddenSteps)
    if (forbiddenSteps[static_cast<size_t>(forbiddenStepPlaces.of(step))] != step) return false;
  return true;
}());

void writePicture(Json& json, const RowPicture& picture) {
  if (picture.failure) {
    json.string(*picture.failure);
    return;
  }
  constexpr size_t stepBytes = 3 * numberBytes + 3;
  json.direct((2 + picture.forbiddenNext.size()) * stepBytes, [&](char* at) {
    *at++ = '[';
    at = putNumber(at, picture.octaveShift);
    *at++ = ',';
    *at++ = '[';
    for (size_t s = 0; s < picture.forbiddenNext.size(); ++s) {
      const render::ForbiddenNextStep& step = picture.forbiddenNext[s];
      if (s) *at++ = ',';
      *at++ = '[';
      at = putNumber(at, step.firstVoice);
      *at++ = ',';
      at = putNumber(at, step.secondVoice);
      *at++ = ',';
      at = putNumber(at, forbiddenStepPlaces.of(step.step));
      *at++ = ']';
    }
    *at++ = ']';
    *at++ = ',';
    at = putNumber(at, render::keyIndex(picture.key));
    *at++ = ']';
    return at;
  });
}

// The rows' pictures' transpositions, to be named once for the page: those
// of a few octaves either way, nearly all, marked in a table as they come,
// and any others held apart.
class Transpositions {
 public:
  template <typename Range>
  void add(const Range& semitones) {
    for (const int64_t moved : semitones) {
      if (moved >= -nearby && moved < nearby)
        near_[static_cast<size_t>(moved + nearby)] = true;
      else
        far_.push_back(moved);
    }
  }

  // Each once, lowest first.
  std::vector<int64_t> each() const {
    std::vector<int64_t> all = far_;
    for (size_t at = 0; at < near_.size(); ++at)
      if (near_[at]) all.push_back(static_cast<int64_t>(at) - nearby);
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
  }

 private:
  static constexpr int64_t nearby = 256;
  std::array<bool, 2 * nearby> near_{};
  std::vector<int64_t> far_;
};

// What the rows' pictures are found from, and the transpositions they
// gather on the way.
struct Pictures {
  explicit Pictures(const MelodyList& list) : melodies(list), outliner(list) {}

  const MelodyList& melodies;
  render::PassageOutliner outliner;
  Transpositions transpositions;
};

// One kept row, in the order of resultColumns.
template <typename Record, size_t Lengths, size_t PassageColumns>
void writeRow(Json& json, Pictures& pictures, uint64_t position, const Record& record,
              const std::array<int32_t, Lengths>& lengths, const std::array<uint64_t, PassageColumns>& passage) {
  static_assert(Lengths == 0 || Lengths == pairLengthColumns.size());
  constexpr size_t fields = std::tuple_size_v<decltype(fieldsOf(record))>;
  json.direct((1 + fields + Lengths + PassageColumns) * numberBytes + 2, [&](char* at) {
    *at++ = '[';
    at = putNumber(at, position);
    for (const int32_t field : fieldsOf(record)) {
      *at++ = ',';
      at = putNumber(at, field);
    }
    for (const int32_t length : lengths) {
      *at++ = ',';
      at = putNumber(at, length);
    }
    for (const uint64_t value : passage) {
      *at++ = ',';
      at = putNumber(at, value);
    }
    *at++ = ',';
    return at;
  });
  const RowPicture picture = [&] {
    if constexpr (Lengths == 0) {
      return rowPicture(pictures.melodies, pictures.outliner, record, std::array{record.length});
    } else {
      return rowPicture(pictures.melodies, pictures.outliner, record, lengths);
    }
  }();
  writePicture(json, picture);
  pictures.transpositions.add(picture.transpositions);
  json.raw(']');
}

void writeRow(Json& json, Pictures& pictures, const TwoPartRow& row, bool inTop) {
  const std::array<uint64_t, twoPartPassageColumns.size()> passage = {
      row.starts, row.hasOctave() ? static_cast<uint64_t>(row.octaveLength) : 0, row.octaveStarts, inTop ? 1u : 0u};
  writeRow(json, pictures, row.position, row.head, std::array<int32_t, 0>{}, passage);
}

void writeRow(Json& json, Pictures& pictures, const ThreePartRow& row, bool inTop) {
  writeRow(json, pictures, row.position, row.head.record, row.head.pairLengths,
           std::array<uint64_t, threePartPassageColumns.size()>{row.starts, inTop ? 1u : 0u});
}

template <typename Row>
void writeRows(Json& json, Pictures& pictures, const KeptRows<Row>& kept) {
  json.raw("[");
  for (size_t r = 0; r < kept.rows.size(); ++r) {
    json.raw(r ? ",\n" : "\n");
    writeRow(json, pictures, kept.rows[r], r < kept.inTop);
  }
  json.raw("\n]");
}

// Each transposition with the words the labels name it by: [[16, "up a major tenth"], ...].
void writeTranspositionWords(Json& json, const Transpositions& transpositions) {
  json.key("transpositionWords").raw("[");
  bool first = true;
  for (const int64_t semitones : transpositions.each()) {
    json.raw(first ? "[" : ",[").number(semitones).raw(",").string(render::transpositionWords(semitones)).raw("]");
    first = false;
  }
  json.raw("]");
}

// A start interval as the filters and the tables name it: "P1 (unison)",
// "M3 above".
std::string startIntervalName(IntervalCode code) {
  return code == unisonCode ? render::intervalName(0) + " (unison)"
                            : render::intervalName(code - unisonCode) + " above";
}

// The start intervals a listed record can have, which the page offers to
// filter by: from a minimum length of 1 those that can begin a passage;
// below it the listing also holds alignments of no notes, at any start
// interval.
void writeListedStartIntervals(Json& json, int32_t minLength) {
  std::vector<IntervalCode> codes;
  for (IntervalCode code = lowestStartInterval; code <= highestStartInterval; ++code)
    if (minLength < 1 || canBeginPassage(code)) codes.push_back(code);
  json.key("listedStartIntervals").numbers(codes);
}

// The names the page gives notes, intervals and forbidden steps: the
// start intervals, every MIDI note's key, the name of every MIDI note in
// each key of render::allKeys(), every interval between two MIDI notes,
// the reason of each step in forbiddenSteps.
void writeNoteAndIntervalNames(Json& json) {
  json.key("semitonesPerOctave").number(semitonesPerOctave);
  json.raw(",\n").key("unisonCode").number(unisonCode);
  json.raw(",\n").key("startIntervals").raw("[");
  for (IntervalCode code = lowestStartInterval; code <= highestStartInterval; ++code) {
    json.raw(code == lowestStartInterval ? "{" : ",{").key("code").number(code).raw(",");
    json.key("name").string(startIntervalName(code)).raw("}");
  }
  json.raw("],\n").key("lowestMidiNote").number(render::lowestMidiNote);
  json.raw(",\n").key("highestMidiNote").number(render::highestMidiNote);
  json.raw(",\n").key("keys").raw("[");
  const auto boolean = [](bool value) { return value ? "true" : "false"; };
  for (int64_t pitch = render::lowestMidiNote; pitch <= render::highestMidiNote; ++pitch) {
    json.raw(pitch == render::lowestMidiNote ? "{" : ",{")
        .key("black")
        .raw(boolean(render::roll::isBlackKey(pitch)))
        .raw(",");
    json.key("boldName").raw(boolean(render::roll::hasBoldName(pitch))).raw("}");
  }
  json.raw("],\n").key("keyNoteNames").raw("[");
  for (const render::Key key : render::allKeys()) {
    json.raw(render::keyIndex(key) == 0 ? "\n[" : ",\n[");
    for (int64_t pitch = render::lowestMidiNote; pitch <= render::highestMidiNote; ++pitch)
      json.raw(pitch == render::lowestMidiNote ? "" : ",").string(render::noteNameInKey(static_cast<int>(pitch), key));
    json.raw("]");
  }
  const int64_t widest = render::highestMidiNote - render::lowestMidiNote;
  json.raw("],\n").key("intervalNames").raw("{").key("from").number(-widest).raw(",").key("names").raw("[");
  for (int64_t semitones = -widest; semitones <= widest; ++semitones)
    json.raw(semitones == -widest ? "" : ",").string(render::intervalName(semitones));
  json.raw("]},\n").key("forbiddenStepReasons").raw("[");
  for (size_t s = 0; s < forbiddenSteps.size(); ++s)
    json.raw(s ? ",\n" : "\n").string(render::forbiddenStepReason(forbiddenSteps[s]));
  json.raw("]");
}

// How the voices look and sound, the time, and the piano roll's measures
// and styles.
void writeVoicesAndPianoRoll(Json& json) {
  json.key("voiceStyles").raw("[");
  for (size_t v = 0; v < render::voiceStyles.size(); ++v) {
    json.raw(v ? ",{" : "{").key("instrument").string(render::voiceStyles[v].instrument).raw(",");
    json.key("colour").string(render::voiceStyles[v].colour).raw("}");
  }
  json.raw("],\n").key("beatsPerMinute").number(render::beatsPerMinute);
  json.raw(",\n").key("notesPerMeasure").number(render::notesPerMeasure);
  json.raw(",\n").key("pianoRoll").raw("{");
  bool first = true;
  for (const auto& measure : render::roll::rollMeasures) {
    json.raw(first ? "\n" : ",\n").key(measure.name).number(measure.value);
    first = false;
  }
  for (const auto& style : render::roll::rollStyles) json.raw(",\n").key(style.name).string(style.value);
  json.raw("}");
}

// The names of the columns of every kind of row.
void writeColumns(Json& json) {
  json.key("twoPartColumns");
  writeStrings(json, twoPartColumns);
  json.raw(",\n").key("twoPartRecord");
  writeStrings(json, twoPartFields);
  json.raw(",\n").key("threePartColumns");
  writeStrings(json, threePartColumns);
  json.raw(",\n").key("threePartRecord");
  writeStrings(json, threePartFields);
  json.raw(",\n").key("pictureColumns");
  writeStrings(json, pictureColumns);
  json.raw(",\n").key("forbiddenNextColumns");
  writeStrings(json, forbiddenNextColumns);
  json.raw(",\n").key("melodyPairColumns");
  writeStrings(json, melodyPairColumns);
  json.raw(",\n").key("lengthColumns");
  writeStrings(json, lengthColumns);
  json.raw(",\n").key("melodyNameColumns");
  writeStrings(json, melodyNameColumns);
  json.raw(",\n").key("twoPartCsvColumns");
  writeStrings(json, csvHeader(2));
  json.raw(",\n").key("threePartCsvColumns");
  writeStrings(json, csvHeader(3));
}

}  // namespace

void writePageData(cli::PieceBuffer& out, const PageFacts& facts) {
  const RunSummary& summary = facts.summary;
  Json json(out);
  json.raw("{").key("melodies").raw("[");
  for (size_t m = 0; m < facts.melodies.size(); ++m) json.raw(m ? ",\n" : "\n").numbers(facts.melodies[m]);
  json.raw("],\n").key("names");
  writeNames(json, facts.names);
  json.raw(",\n").key("places");
  writePlaces(json, facts.names);
  json.raw(",\n").key("minLength").number(facts.minLength);
  json.raw(",\n").key("top").unsignedNumber(facts.top);
  json.raw(",\n").key("twoPartCount").unsignedNumber(summary.twoPartCount);
  json.raw(",\n").key("threePartCount").unsignedNumber(summary.threePartCount);
  json.raw(",\n").key("twoPartPassages").unsignedNumber(summary.twoPartPassages);
  json.raw(",\n").key("threePartPassages").unsignedNumber(summary.threePartPassages);
  json.raw(",\n").key("twoPartKeptPerPair").unsignedNumber(summary.twoPartKeptPerPair);
  json.raw(",\n").key("threePartKeptPerPair").unsignedNumber(summary.threePartKeptPerPair);
  json.raw(",\n").key("melodyPairs").raw("[");  // in the order of melodyPairColumns
  bool firstCell = true;
  for (const std::vector<MelodyPairCell>& ofFirst : summary.melodyPairs)
    for (const MelodyPairCell& cell : ofFirst) {
      json.raw(std::exchange(firstCell, false) ? "[" : ",[").number(cell.firstMelody).raw(",");
      json.number(cell.secondMelody).raw(",").unsignedNumber(cell.count).raw(",").unsignedNumber(cell.passages);
      json.raw(",").number(cell.longest).raw("]");
    }
  json.raw("],\n").key("twoPartLengths");  // in the order of lengthColumns
  writeLengths(json, summary.twoPartLengths);
  json.raw(",\n").key("threePartLengths");
  writeLengths(json, summary.threePartLengths);
  json.raw(",\n");
  writeNoteAndIntervalNames(json);
  json.raw(",\n");
  writeListedStartIntervals(json, facts.minLength);
  json.raw(",\n");
  writeVoicesAndPianoRoll(json);
  json.raw(",\n");
  writeColumns(json);
  json.raw(",\n").key("renderCommand").string(facts.renderCommand);
  Pictures pictures(facts.melodies);
  json.raw(",\n").key("twoPart");
  writeRows(json, pictures, summary.twoPartRows);
  json.raw(",\n").key("threePart");
  writeRows(json, pictures, summary.threePartRows);
  json.raw(",\n");
  writeTranspositionWords(json, pictures.transpositions);
  json.raw("}");
}

}  // namespace counterpoint::report
