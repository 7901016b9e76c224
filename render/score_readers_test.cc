// The score as musicians' programs read it: MuseScore 3 plays it back (its
// own MIDI export) and LilyPond engraves and plays it (musicxml2ly, then
// lilypond), and both must find the passage's pitches where a musician
// reading the clef expects them, in the key signature and with the flats
// of the passage's key. Skipped where the programs are missing
// (scripts/install-deps --tests installs them).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>

#include "render/musicxml_score.h"
#include "support/midi_reader.h"
#include "support/process.h"
#include "support/scratch_directory.h"

namespace counterpoint::render {
namespace {

using Pitches = std::vector<std::vector<int64_t>>;

// Either program can take a while to start on a busy machine.
constexpr std::chrono::seconds readerTimeLimit{180};

bool installed(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

// In F major: a low voice from F-1 (MIDI 5), below C0 and so under an
// octave clef, against a voice around middle C, both with B flats.
Passage lowAndMiddleVoices() {
  Passage passage;
  const Pitches pitches = {{5, 7, 9, 10, 12, 14, 16, 17}, {65, 69, 70, 72, 74, 72, 70, 69}};
  for (const std::vector<int64_t>& voice : pitches)
    passage.voices.push_back({{static_cast<int32_t>(passage.voices.size()), 0, 1}, voice, std::nullopt, 0});
  passage.length = 8;
  return passage;
}

Pitches pitchesOf(const Passage& passage) {
  Pitches pitches;
  for (const PassageVoice& voice : passage.voices) pitches.push_back(voice.pitches);
  return pitches;
}

// The pitches each track of a MIDI file strikes, for the tracks that strike any.
Pitches soundingPitches(const std::string& midiPath) {
  Pitches pitches;
  for (const auto& track : testing::readMidiFile(testing::fileContents(midiPath)).tracks) {
    std::vector<int64_t> struck;
    for (const testing::MidiEvent& event : track)
      if ((event.status & 0xF0) == 0x90 && event.data.size() == 2 && event.data[1] != 0)
        struck.push_back(static_cast<uint8_t>(event.data[0]));
    if (!struck.empty()) pitches.push_back(struck);
  }
  return pitches;
}

testing::ProgramRun runReader(const std::string& program, std::vector<std::string> arguments) {
  testing::RunOptions options;
  options.program = program;
  options.arguments = std::move(arguments);
  options.timeLimit = readerTimeLimit;
  return testing::runProgram("", options);
}

class ScoreReaders : public ::testing::Test {
 protected:
  std::string writeScore(const Passage& passage) {
    const std::string score = scratch_.path("score.musicxml");
    testing::writeFile(score, musicXmlScore(passage, "Counterpoint"));
    return score;
  }
  testing::ScratchDirectory scratch_;
};

// MuseScore keeps a note's sounding pitch and draws it from the written
// pitch (the sounding one less the part's transposition) and the clef.
// Sounding the passage with no transposition, under the octave clef, is
// drawn where it is read. Its spelling is a "tonal pitch class": 12 for B
// flat, 24 for A sharp.
TEST_F(ScoreReaders, MuseScorePlaysThePassageAsWritten) {
  if (!installed("mscore3")) GTEST_SKIP() << "MuseScore 3 (mscore3, Debian package musescore3) is not installed";
  const Passage passage = lowAndMiddleVoices();
  const std::string score = writeScore(passage);
  const std::string job = scratch_.path("job.json");
  testing::writeFile(job, "[{\"in\": \"" + score + "\", \"out\": [\"" + scratch_.path("score.mid") + "\", \"" +
                              scratch_.path("score.mscx") + "\"]}]\n");
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const testing::ProgramRun run = runReader("mscore3", {"-j", job});
  ASSERT_FALSE(run.stopped) << "MuseScore did not finish within " << readerTimeLimit.count() << " s";
  ASSERT_EQ(run.status, 0) << run.err;

  EXPECT_EQ(soundingPitches(scratch_.path("score.mid")), pitchesOf(passage));
  const std::string saved = testing::fileContents(scratch_.path("score.mscx"));
  EXPECT_EQ(saved.find("<transposeChromatic>"), std::string::npos) << "a part transposes";
  EXPECT_NE(saved.find("<concertClefType>F8vb</concertClefType>"), std::string::npos) << "no bass clef with the 8";
  std::string compact = saved;  // the saved score without its layout's white space
  std::erase_if(compact, [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; });
  EXPECT_NE(compact.find("<KeySig><accidental>-1</accidental>"), std::string::npos) << "not one flat";
  EXPECT_NE(saved.find("<tpc>12</tpc>"), std::string::npos) << "no B flat";
  EXPECT_EQ(saved.find("<tpc>24</tpc>"), std::string::npos) << "an A sharp";
}

// LilyPond draws a note where its pitch stands under the clef and plays a
// part's \transposition into its MIDI: the passage's pitches in its MIDI
// with no transposition are drawn where they sound.
TEST_F(ScoreReaders, LilyPondDrawsAndPlaysThePassage) {
  if (!installed("musicxml2ly") || !installed("lilypond"))
    GTEST_SKIP() << "LilyPond (lilypond and musicxml2ly, Debian package lilypond) is not installed";
  const Passage passage = lowAndMiddleVoices();
  const std::string score = writeScore(passage);
  const std::string engraving = scratch_.path("score.ly");
  const testing::ProgramRun converted = runReader("musicxml2ly", {"--midi", "-o", engraving, score});
  ASSERT_FALSE(converted.stopped) << "musicxml2ly did not finish within " << readerTimeLimit.count() << " s";
  ASSERT_EQ(converted.status, 0) << converted.err;
  const std::string ly = testing::fileContents(engraving);
  EXPECT_EQ(ly.find("\\transposition"), std::string::npos) << ly;
  EXPECT_NE(ly.find("\\clef \"bass_8\""), std::string::npos) << ly;
  EXPECT_NE(ly.find("\\key f \\major"), std::string::npos) << ly;
  EXPECT_NE(ly.find("bes"), std::string::npos) << "no B flat: " << ly;
  EXPECT_EQ(ly.find("ais"), std::string::npos) << "an A sharp: " << ly;

  const testing::ProgramRun engraved =
      runReader("lilypond", {"-s", "-dno-print-pages", "-o", scratch_.path("score"), engraving});
  ASSERT_FALSE(engraved.stopped) << "lilypond did not finish within " << readerTimeLimit.count() << " s";
  ASSERT_EQ(engraved.status, 0) << engraved.err;
  EXPECT_EQ(soundingPitches(scratch_.path("score.midi")), pitchesOf(passage));
}

}  // namespace
}  // namespace counterpoint::render
