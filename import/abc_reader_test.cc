// ABC tunes: pitches checked against what abc2midi plays, the rules it
// cannot check (grace notes, repeats, ornaments left out), and refusals.
#include "import/abc_reader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "import/midi_reader.h"
#include "import/testing/import_checks.h"
#include "import/testing/run_command.h"

namespace counterpoint::importer {
namespace {

namespace fs = std::filesystem;
using testing::failureOf;
using testing::Pitches;
using testing::pitchesOf;

// The X: numbers of the tunes in a file.
std::vector<std::string> tuneNumbers(const std::string& text) {
  std::vector<std::string> numbers;
  for (size_t at = 0; (at = text.find("X:", at)) != std::string::npos; at += 2)
    if (at == 0 || text[at - 1] == '\n') numbers.push_back(text.substr(at + 2, text.find('\n', at) - at - 2));
  return numbers;
}

TEST(AbcReader, PlaysThePitchesAbc2midiPlays) {
  const std::string directory = counterpoint::testing::scratchDirectory();
  size_t tunes = 0;
  for (const auto& entry : fs::directory_iterator(IMPORT_TESTDATA)) {
    if (entry.path().extension() != ".abc") continue;
    const std::string text = counterpoint::testing::fileContents(entry.path());
    const std::vector<ScoreVoice> voices = readAbc(text);
    for (const std::string& number : tuneNumbers(text)) {
      SCOPED_TRACE(entry.path().filename().string() + " X:" + number);
      const std::string midi = directory + "/tune.mid";
      const auto run = counterpoint::testing::runCommand(
          {"abc2midi", entry.path(), number, "-o", midi, "-NGUI", "-silent"});
      ASSERT_EQ(run.status, 0) << run.out << run.err;
      std::vector<ScoreVoice> tune;
      for (const ScoreVoice& voice : voices)
        if (voice.name == "X:" + number || voice.name.starts_with("X:" + number + " ")) tune.push_back(voice);
      EXPECT_EQ(pitchesOf(tune), pitchesOf(readMidi(counterpoint::testing::fileContents(midi))));
      ++tunes;
    }
  }
  fs::remove_all(directory);
  EXPECT_GE(tunes, 13u) << "the fixtures were not found";
}

TEST(AbcReader, LeavesOutWhatDoesNotSoundAsWritten) {
  const struct {
    std::string tune;
    Pitches pitches;
  } cases[] = {
      // Grace notes, ornaments and chord symbols add no notes; a repeat is
      // not played twice; an accidental on a grace note holds for the bar,
      // as abc2midi plays it.
      {"X:1\nK:C\n{^c}C ~D TE !trill!F \"Am\"G |: A B :| c4 |]\n", {{61, 62, 64, 65, 67, 69, 71, 72}}},
      // A tie set apart from its note, an invisible and a bar rest, lengths.
      {"X:1\nL:1/8\nK:D\nF3/2 - F/2 x2 Z2 | f// e3 |\n", {{66, 78, 76}}},
      // A symbol made a decoration by U: is passed over like the defaults.
      {"X:1\nU:W=!wedge!\nK:C\nWC WD |\n", {{60, 62}}},
      // Tunes in order; one without notes gives nothing; text between tunes is skipped.
      {"X:1\nT:First\nK:C\nC E\n\nSome words between tunes.\n\nX:2\nK:C\nz4 |\n\nX:3\nK:Am\nA, e\n", {{60, 64}, {57, 76}}},
      // A byte order mark and Windows line ends.
      {"\xEF\xBB\xBFX:1\r\nK:C\r\nC D\r\n", {{60, 62}}},
      // Notes before the first V: of the music are in the voice the header
      // named last, as abc2midi reads them.
      {"X:1\nV:T\nV:B\nK:C\nc d\nV:B\nC, D,\nV:T\ne\n", {{76}, {72, 74, 48, 50}}},
  };
  for (const auto& c : cases) EXPECT_EQ(pitchesOf(readAbc(c.tune)), c.pitches) << c.tune;
}

TEST(AbcReader, NamesEachMelodyByTuneVoiceAndLine) {
  const std::vector<ScoreVoice> voices = readAbc("X:7\nT:Air\nT:Second title\nV:1\nK:G\nGA\nV:2\nz\nDE\n\nX:8\nK:C\nC\n");
  std::vector<std::string> labels;
  for (const ScoreVoice& v : voices) labels.push_back(v.name + " / " + v.voice + " / " + v.placeText(v.notes[0].place));
  EXPECT_EQ(labels, (std::vector<std::string>{"X:7 Air / voice 1 / line 6", "X:7 Air / voice 2 / line 9",
                                              "X:8 / voice 1 / line 13"}));
}

TEST(AbcReader, RefusesWhatItDoesNotReadNamingTuneAndLine) {
  const struct {
    std::string text;
    std::string failure;
  } cases[] = {
      {"T:No tune here\nCDE\n", "no ABC tune: the file has no X: line"},
      {"X:1\nT:Unended\n", "the tune ends before its K: field (tune 1, line 3)"},
      {"X:1\nCDE\nK:C\n", "music before the K: field that ends the tune header (tune 1, line 2)"},
      {"X:2\nK:\nCDE\n", "the first K: field names no key (tune 2, line 2)"},
      {"X:3\nK:HP\n", "the highland pipe key K:HP is not read (tune 3, line 2)"},
      {"X:3\nK:G#\n", "the key K:G# has more than seven sharps or flats (tune 3, line 2)"},
      {"X:3\nK:Gblues\n", "the key K:Gblues is not read (unknown mode) (tune 3, line 2)"},
      {"X:3\nK:C octave=1\n", "the setting octave=1 is not read (it moves the notes) (tune 3, line 2)"},
      {"X:3\nK:C\nV:1 clef=treble-8\n", "the clef clef=treble-8 is not read (it moves the notes by an octave) (tune 3, line 3)"},
      {"X:3\nK:C\n%%MIDI transpose 2\nC\n", "the directive \"MIDI transpose\" is not read (it moves the notes) (tune 3, line 3)"},
      {"X:4\nm:~n2=n{o}n\nK:C\n", "macros (m:) are not read (tune 4, line 2)"},
      {"X:5\nK:C\nCDE & cde |\n", "voice overlay (&) is not read (tune 5, line 3)"},
      {"X:5\nK:C\nC ^/D |\n", "microtonal accidentals are not read (tune 5, line 3)"},
      {"X:5\nK:C\nC D\nE !trill F |\n", "a decoration without its closing ! (tune 5, line 4)"},
      {"X:5\nK:C\n[CEG\n", "a chord [ without its closing ] (tune 5, line 3)"},
      {"X:5\nK:C\nC D K E\n", "unexpected 'K' (tune 5, line 3)"},
      {"X:5\nK:C\nC D \xC3\xA9\n", "unexpected byte 0xC3 (tune 5, line 3)"},
      {"X:5\nK:C\nC 3 D\n", "a note length without a note (tune 5, line 3)"},
      {"X:5\nK:C\n^ |\n", "an accidental without a note (tune 5, line 3)"},
      {"X:5\nK:C\nc''''''''''' |\n", "a note more than 10 octaves from middle C (tune 5, line 3)"},
  };
  for (const auto& c : cases) EXPECT_EQ(failureOf([&] { readAbc(c.text); }), c.failure) << c.text;
}

}  // namespace
}  // namespace counterpoint::importer
