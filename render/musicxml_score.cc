#include "render/musicxml_score.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <utility>

#include "render/key_signature.h"
#include "render/metre.h"
#include "render/pitch_names.h"
#include "render/tempo.h"
#include "render/voice_label.h"
#include "render/voice_style.h"
#include "render/xml_text.h"

namespace counterpoint::render {

namespace {

// MusicXML names octaves 0 to 9 from C0, MIDI note 12; a note below it is
// written in octave -1, beyond the format's schema but read as the note it
// is by MuseScore 3 and LilyPond.
constexpr int64_t midiC0 = 12;

std::string partId(size_t voice) {
  std::string id = "P";
  return id += std::to_string(voice + 1);
}

std::string partList(const Passage& passage) {
  std::string xml = "  <part-list>\n";
  for (size_t v = 0; v < passage.voices.size(); ++v) {
    const VoiceStyle& style = voiceStyles[v];
    const std::string id = partId(v);
    xml += "    <score-part id=\"" + id + "\">\n";
    xml += "      <part-name>" + xmlEscaped(voiceLabel(passage, v)) + "</part-name>\n";
    xml += "      <part-abbreviation>V" + std::to_string(v + 1) + "</part-abbreviation>\n";
    xml += "      <score-instrument id=\"" + id + "-I1\">\n";
    xml += "        <instrument-name>" + std::string(style.instrument) + "</instrument-name>\n";
    xml += "      </score-instrument>\n";
    xml += "      <midi-instrument id=\"" + id + "-I1\">\n";
    xml += "        <midi-channel>" + std::to_string(style.channel + 1) + "</midi-channel>\n";
    xml += "        <midi-program>" + std::to_string(style.program + 1) + "</midi-program>\n";
    xml += "      </midi-instrument>\n";
    xml += "    </score-part>\n";
  }
  return xml + "  </part-list>\n";
}

// Treble clef for a voice that lies mostly above middle C, bass clef below.
// A voice that reaches below C0 gets the clef with the octave sign below
// (an "8" under the clef): its notes are drawn an octave higher on the
// staff and read, with the clef, as the notes that sound, the way a tenor
// part in the treble clef is read.
std::string clef(const PassageVoice& voice) {
  const int64_t sum = std::accumulate(voice.pitches.begin(), voice.pitches.end(), int64_t{0});
  const bool treble = sum >= 60 * static_cast<int64_t>(voice.pitches.size());
  std::string xml = treble ? "<clef><sign>G</sign><line>2</line>" : "<clef><sign>F</sign><line>4</line>";
  if (*std::min_element(voice.pitches.begin(), voice.pitches.end()) < midiC0)
    xml += "<clef-octave-change>-1</clef-octave-change>";
  return xml + "</clef>";
}

std::string firstMeasureHeading(const PassageVoice& voice, Key key, const Metre& metre, bool withTempo) {
  std::string xml =
      "      <attributes>\n"
      "        <divisions>1</divisions>\n"
      "        <key><fifths>" +
      std::to_string(key.fifths) + "</fifths><mode>" + (key.minor ? "minor" : "major") +
      "</mode></key>\n"
      "        <time><beats>" +
      std::to_string(metre.beats) + "</beats><beat-type>" + std::to_string(metre.beatType) +
      "</beat-type></time>\n"
      "        " +
      clef(voice) +
      "\n"
      "      </attributes>\n";
  if (withTempo)
    xml +=
        "      <direction placement=\"above\">\n"
        "        <direction-type><metronome><beat-unit>quarter</beat-unit><per-minute>" +
        std::to_string(beatsPerMinute) +
        "</per-minute></metronome></direction-type>\n"
        "        <sound tempo=\"" +
        std::to_string(beatsPerMinute) +
        "\"/>\n"
        "      </direction>\n";
  return xml;
}

// MusicXML's accidentals by alteration, from a double flat to a double sharp.
constexpr std::string_view accidentalNames[] = {"flat-flat", "flat", "natural", "sharp", "double-sharp"};

// Writes the notes of one part, showing an accidental wherever the
// alteration of a letter in an octave differs from what the key signature
// and the measure so far have made of it (a sharp or flat, or a natural to
// cancel one).
class PartNotes {
 public:
  explicit PartNotes(Key key) : key_(key) {}

  // The note spelled as written where the score's spelling fits it, in the
  // key otherwise.
  std::string note(int midiNote, std::string_view written) {
    const SpelledPitch p = writtenSpelling(written, midiNote).value_or(spelledInKey(midiNote, key_));
    const std::pair<char, int> letter{p.step, p.octave};
    const auto inForce = alterations_.find(letter);
    const int before = inForce == alterations_.end() ? signatureAlteration(p.step, key_) : inForce->second;
    alterations_[letter] = p.alter;
    std::string xml = "      <note>\n        <pitch><step>" + std::string(1, p.step) + "</step>" +
                      (p.alter ? "<alter>" + std::to_string(p.alter) + "</alter>" : "") + "<octave>" +
                      std::to_string(p.octave) +
                      "</octave></pitch>\n"
                      "        <duration>1</duration>\n        <voice>1</voice>\n        <type>quarter</type>\n";
    if (p.alter != before)
      xml += "        <accidental>" + std::string(accidentalNames[p.alter + 2]) + "</accidental>\n";
    return xml + "      </note>\n";
  }

  static std::string rest() {
    return "      <note>\n        <rest/>\n        <duration>1</duration>\n        <voice>1</voice>\n"
           "        <type>quarter</type>\n      </note>\n";
  }

  void newMeasure() { alterations_.clear(); }

 private:
  Key key_;
  std::map<std::pair<char, int>, int> alterations_;
};

// The measures begin at the metre's bar lines before the end. Measures of
// four notes (no metre from the score) are filled up with rests; a measure
// as the score bars it holds the passage's notes in it, as many as there
// are.
std::string part(const PassageVoice& voice, size_t index, Key key, const Metre& metre) {
  std::string xml = "  <part id=\"" + partId(index) + "\">\n";
  const auto notes = static_cast<int64_t>(voice.pitches.size());
  std::vector<int64_t> starts;
  for (const int64_t bar : metre.barLines)
    if (bar < notes) starts.push_back(bar);
  PartNotes writer(key);
  for (size_t m = 0; m < starts.size(); ++m) {
    xml += "    <measure number=\"" + std::to_string(m + 1) + "\">\n";
    if (m == 0) xml += firstMeasureHeading(voice, key, metre, index == 0);
    writer.newMeasure();
    const int64_t end = m + 1 < starts.size() ? starts[m + 1] : metre.fromScore ? notes : starts[m] + metre.beats;
    for (int64_t t = starts[m]; t < end; ++t) {
      const auto at = static_cast<size_t>(t);
      xml += t < notes ? writer.note(static_cast<int>(voice.pitches[at]),
                                     at < voice.places.size() ? std::string_view(voice.places[at].spelling) : "")
                       : PartNotes::rest();
    }
    if (m + 1 == starts.size())
      xml += "      <barline location=\"right\"><bar-style>light-heavy</bar-style></barline>\n";
    xml += "    </measure>\n";
  }
  return xml + "  </part>\n";
}

}  // namespace

std::string musicXmlScore(const Passage& passage, std::string_view title) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
      "<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 Partwise//EN\" "
      "\"http://www.musicxml.org/dtds/partwise.dtd\">\n"
      "<score-partwise version=\"4.0\">\n"
      "  <work><work-title>" +
      xmlEscaped(title) +
      "</work-title></work>\n"
      "  <identification><encoding><software>counterpoint-render</software></encoding></identification>\n";
  xml += partList(passage);
  const Metre metre = passageMetre(passage);
  for (size_t v = 0; v < passage.voices.size(); ++v) xml += part(passage.voices[v], v, voiceKey(passage, v), metre);
  return xml + "</score-partwise>\n";
}

}  // namespace counterpoint::render
