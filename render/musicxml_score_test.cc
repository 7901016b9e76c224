#include "render/musicxml_score.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "support/xml_tools.h"

namespace counterpoint::render {
namespace {

const std::string subsetSchema = RENDER_TESTDATA "/musicxml_subset.xsd";

PassageVoice voiceOf(std::vector<int64_t> pitches) { return {{0, 0, 1}, std::move(pitches), std::nullopt, 0}; }

// Writes the score of the voices to a scratch file, checks it with
// xmllint, and answers XPath questions about it.
class Score : public ::testing::Test {
 protected:
  void write(std::vector<PassageVoice> voices) {
    Passage passage;
    passage.length = static_cast<int32_t>(voices[0].pitches.size());
    passage.voices = std::move(voices);
    testing::writeFile(path_, musicXmlScore(passage, "Counterpoint (0,1,0,0,5,5)"));
    const testing::CommandRun parsed = testing::xmllintCheck(path_);
    EXPECT_EQ(parsed.status, 0) << "not well-formed (xmllint from libxml2-utils): " << parsed.err;
    const testing::CommandRun validated = testing::xmllintCheck(path_, subsetSchema);
    EXPECT_EQ(validated.status, 0) << validated.err;
  }

  // The text of the first node the expression selects, or its number.
  std::string at(const std::string& expression) {
    std::string value = testing::xpath(path_, "string(" + expression + ")");
    if (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }

  void TearDown() override {
    std::remove(path_.c_str());
    ::rmdir(directory_.c_str());
  }

 private:
  std::string directory_ = testing::scratchDirectory();
  std::string path_ = directory_ + "/score.musicxml";
};

TEST_F(Score, HasOnePartPerVoiceInFourFourWithTheTempo) {
  write({voiceOf({61, 61, 60, 66, 61}), voiceOf({40, 41, 43, 45, 47})});
  EXPECT_EQ(at("/score-partwise/@version"), "4.0");
  EXPECT_EQ(at("count(/score-partwise/part)"), "2");
  EXPECT_EQ(at("//score-part[@id='P2']/midi-instrument/midi-channel"), "2");
  EXPECT_EQ(at("//score-part[@id='P2']/midi-instrument/midi-program"), "72");
  for (const std::string part : {"P1", "P2"}) {
    const std::string measures = "//part[@id='" + part + "']/measure";
    EXPECT_EQ(at("count(" + measures + ")"), "2");
    EXPECT_EQ(at(measures + "[1]/attributes/divisions"), "1");
    EXPECT_EQ(at(measures + "[1]/attributes/time/beats"), "4");
    EXPECT_EQ(at(measures + "[1]/attributes/time/beat-type"), "4");
    // Four quarter notes in each measure, the last filled with rests.
    EXPECT_EQ(at("count(" + measures + "[1]/note[pitch])"), "4");
    EXPECT_EQ(at("count(" + measures + "[2]/note[pitch])"), "1");
    EXPECT_EQ(at("count(" + measures + "[2]/note[rest])"), "3");
    EXPECT_EQ(at("count(" + measures + "/note[type != 'quarter' or duration != 1])"), "0");
    EXPECT_EQ(at(measures + "[2]/barline/bar-style"), "light-heavy");
  }
  EXPECT_EQ(at("//part[@id='P1']/measure[1]/direction/sound/@tempo"), "96");
  EXPECT_EQ(at("count(//part[@id='P2']//direction)"), "0");
  EXPECT_EQ(at("//part[@id='P1']/measure[1]/attributes/clef/sign"), "G");
  EXPECT_EQ(at("//part[@id='P2']/measure[1]/attributes/clef/sign"), "F");
}

// F B Bb B | C A E F | Bb: in F major (the key of the notes), the key
// signature's flat, and an accidental wherever the signature and the
// measure so far make the letter another note.
TEST_F(Score, WritesTheKeyAndShowsAnAccidentalWhereTheSignatureOrMeasureDiffers) {
  write({voiceOf({65, 71, 70, 71, 72, 69, 64, 65, 70})});
  EXPECT_EQ(at("//part[@id='P1']/measure[1]/attributes/key/fifths"), "-1");
  EXPECT_EQ(at("//part[@id='P1']/measure[1]/attributes/key/mode"), "major");
  const struct {
    int measure, note;
    const char *step, *alter, *accidental;
  } expected[] = {
      {1, 1, "F", "", ""},        {1, 2, "B", "", "natural"}, {1, 3, "B", "-1", "flat"},
      {1, 4, "B", "", "natural"}, {2, 3, "E", "", ""},        {3, 1, "B", "-1", ""},
  };
  for (const auto& e : expected) {
    const std::string note =
        "//part[@id='P1']/measure[" + std::to_string(e.measure) + "]/note[" + std::to_string(e.note) + "]";
    EXPECT_EQ(at(note + "/pitch/step"), e.step) << note;
    EXPECT_EQ(at(note + "/pitch/alter"), e.alter) << note;
    EXPECT_EQ(at(note + "/pitch/octave"), "4") << note;
    EXPECT_EQ(at(note + "/accidental"), e.accidental) << note;
  }
}

// Written as it sounds, so that the note read with the clef is the note
// heard: no transposition, and below C0 an octave clef and octave -1.
TEST_F(Score, WritesAVoiceBelowC0AsItSoundsUnderAnOctaveClef) {
  write({voiceOf({5, 30}), voiceOf({60, 127})});
  EXPECT_EQ(at("count(//transpose)"), "0");
  EXPECT_EQ(at("//part[@id='P1']/measure[1]/attributes/clef/clef-octave-change"), "-1");  // the "8" under the clef
  EXPECT_EQ(at("//part[@id='P1']/measure[1]/note[1]/pitch/step"), "F");
  EXPECT_EQ(at("//part[@id='P1']/measure[1]/note[1]/pitch/octave"), "-1");
  EXPECT_EQ(at("//part[@id='P1']/measure[1]/note[2]/pitch/octave"), "1");
  EXPECT_EQ(at("count(//part[@id='P2']//clef-octave-change)"), "0");
  EXPECT_EQ(at("//part[@id='P2']/measure[1]/note[2]/pitch/octave"), "9");
}

}  // namespace
}  // namespace counterpoint::render
