// The built counterpoint-render run as a user runs it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "support/midi_reader.h"
#include "support/process.h"
#include "support/scratch_directory.h"
#include "support/xml_tools.h"

namespace counterpoint::render {
namespace {

using ::testing::StartsWith;

const std::string exampleMelodies = "[[0,2,4],[4,7,7],[7,11,12]]";

class RenderProgram : public ::testing::Test {
 protected:
  testing::CommandRun render(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), RENDER_BINARY);
    return testing::runCommand(arguments);
  }
  std::string path(const std::string& name) const { return scratch_.path(name); }
  std::set<std::string> namesInDirectory() const { return scratch_.names(); }

  testing::ScratchDirectory scratch_;
};

TEST_F(RenderProgram, RendersTheExampleIntoThreeFiles) {
  const auto run = render({"--melodies", exampleMelodies, "--record", "(0,1,2,0,0,0,5,8)", "--out", path("passage")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "wrote " + path("passage.mid") + "\nwrote " + path("passage.svg") + "\nwrote " +
                         path("passage.musicxml") + "\n");
  EXPECT_EQ(namesInDirectory(), (std::set<std::string>{"passage.mid", "passage.svg", "passage.musicxml"}));

  // C4 E4 G4 / E4 G4 G4 ... : the example lies at 0..12, five octaves below middle C.
  const auto midi = testing::readMidiFile(testing::fileContents(path("passage.mid")));
  ASSERT_EQ(midi.tracks.size(), 4u);
  std::vector<int> firstNotes;
  for (size_t track = 1; track < 4; ++track)
    for (const auto& event : midi.tracks[track])
      if ((event.status & 0xF0) == 0x90 && event.tick == 0) firstNotes.push_back(static_cast<uint8_t>(event.data[0]));
  EXPECT_EQ(firstNotes, (std::vector<int>{60, 64, 67}));
  // Track and part names say that the passage sounds five octaves up.
  EXPECT_EQ(midi.tracks[2][0].data, "Voice 2: melody 1 from note 0, moved up 5 octaves (Clarinet)");
  EXPECT_EQ(testing::xpath(path("passage.musicxml"), "string(//score-part[@id='P1']/part-name)"),
            "Voice 1: melody 0 from note 0, moved up 5 octaves\n");
  EXPECT_EQ(testing::xmllintCheck(path("passage.svg")).status, 0);
  EXPECT_EQ(testing::xmllintCheck(path("passage.musicxml"), RENDER_TESTDATA "/musicxml_subset.xsd").status, 0);
}

// With a legend the parts carry the names of their pieces and parts and say
// where the passage stands in each score, and the notes are spelled as the
// score spells them: Bb where the score writes Bb, moved by whole octaves
// to where the passage sounds, a name the score does not give spelled as
// always.
TEST_F(RenderProgram, NamesAndSpellsTheVoicesAsTheLegendDoes) {
  testing::writeFile(path("legend.tsv"),
                     "melody\tfile\tpiece\tpart\tvoice\tstart\tnotes\tmeasures\tbeats\tonsets\tspellings\n"
                     "0\ta.xml\tPsalm & Hymn\tTenor\tvoice 1\tmeasure 5\t3\t5 5 6\t2 3 1\t1 2 3\tBb4 C5 D5\n"
                     "1\ta.xml\tPsalm & Hymn\t<Bass>\tvoice 1\tmeasure 5\t3\t5 5 6\t2 3 1\t1 2 3\tD3 F3 -\n");
  ASSERT_EQ(render({"--melodies", "[[70,72,74],[50,53,53]]", "--legend", path("legend.tsv"), "--record",
                    "(0,1,0,0,5,3)", "--out", path("named")})
                .status,
            0);
  const std::string score = path("named.musicxml");
  EXPECT_EQ(testing::xpath(score, "string(//score-part[@id='P1']/part-name)"),
            "Voice 1: Psalm & Hymn \u00b7 Tenor, m. 5 beat 2 \u2192 m. 6 (melody 0 from note 0), as entered\n");
  EXPECT_EQ(testing::xpath(score, "string(//score-part[@id='P2']/part-name)"),
            "Voice 2: Psalm & Hymn \u00b7 <Bass>, m. 5 beat 2 \u2192 m. 6 (melody 1 from note 0), transposed up two "
            "octaves\n");
  // In F major, the key of the notes: Bb4 C5 D5 as written, the flat in the
  // signature; the second voice, two octaves up, D5 F5 and an F5 the legend
  // does not spell.
  EXPECT_EQ(testing::xpath(score, "string(//part[@id='P1']/measure[1]/attributes/key/fifths)"), "-1\n");
  const auto notes = [&](const std::string& part, const std::string& what) {
    std::string text;
    for (int n = 1; n <= 3; ++n)
      text +=
          testing::xpath(score, "string((//part[@id='" + part + "']//note)[" + std::to_string(n) + "]/" + what + ")");
    return text;
  };
  EXPECT_EQ(notes("P1", "pitch/step"), "B\nC\nD\n");
  EXPECT_EQ(notes("P1", "pitch/alter"), "-1\n\n\n");
  EXPECT_EQ(notes("P1", "accidental"), "\n\n\n");
  EXPECT_EQ(notes("P2", "pitch/step"), "D\nF\nF\n");
  EXPECT_EQ(notes("P2", "pitch/octave"), "5\n5\n5\n");
  // The first voice's notes stand at beats 2 and 3 of measure 5 and beat 1 of
  // measure 6, one beat (a quarter) apart: 3/4, barred as the score bars them.
  EXPECT_EQ(testing::xpath(score, "string(//part[@id='P2']/measure[1]/attributes/time/beats)"), "3\n");
  EXPECT_EQ(testing::xpath(score, "string(//part[@id='P2']/measure[1]/attributes/time/beat-type)"), "4\n");
  EXPECT_EQ(testing::xpath(score, "count(//part[@id='P2']/measure[1]/note)"), "2\n");
  EXPECT_EQ(testing::xpath(score, "count(//part[@id='P2']/measure[2]/note)"), "1\n");
  EXPECT_EQ(testing::xmllintCheck(path("named.svg")).status, 0);
  EXPECT_EQ(testing::xmllintCheck(score, RENDER_TESTDATA "/musicxml_subset.xsd").status, 0);
  EXPECT_NE(testing::fileContents(path("named.svg")).find("Psalm &amp; Hymn \u00b7 &lt;Bass&gt;"), std::string::npos);
}

TEST_F(RenderProgram, ReadsTheMelodiesFromAFileAlike) {
  testing::writeFile(path("melodies.txt"), exampleMelodies + "\r\n");
  ASSERT_EQ(render({"--melodies-file", path("melodies.txt"), "--record=(1,0,0,0,5,3)", "--min-length", "3", "--out",
                    path("a")})
                .status,
            0);
  ASSERT_EQ(render({"--melodies=" + exampleMelodies, "--record", "(1,0,0,0,5,3)", "--out=" + path("b")}).status, 0);
  for (const char* extension : {".mid", ".svg", ".musicxml"})
    EXPECT_EQ(testing::fileContents(path("a") + extension), testing::fileContents(path("b") + extension));
}

TEST_F(RenderProgram, FailsWithOneLineAndLeavesNothingBehind) {
  testing::writeFile(path("bad.txt"), "[[0,2,4],[4,7,7]");
  testing::writeFile(path("duet.abc"), "X:1\nT:Duet\nK:G\nGABc|\n");
  const std::string record = "(0,1,2,0,0,0,5,8)";
  const std::string out = path("p");
  const struct {
    std::vector<std::string> arguments;
    std::string line;
  } cases[] = {
      {{"--melodies", "[[0,2,4],", "--record", record, "--out", out}, "--melodies: Prelude.read: no parse"},
      {{"--melodies-file", path("bad.txt"), "--record", record, "--out", out},
       "--melodies-file " + path("bad.txt") + ": Prelude.read: no parse"},
      {{"--melodies-file", path("duet.abc"), "--record", record, "--out", out},
       "--melodies-file " + path("duet.abc") + ": this is a score: run counterpoint-import first"},
      {{"--melodies-file", path("none.txt"), "--record", record, "--out", out},
       "--melodies-file " + path("none.txt") + ": cannot read: No such file or directory"},
      {{"--melodies", exampleMelodies, "--record", record, "--min-length", "three", "--out", out},
       "--min-length: Prelude.read: no parse"},
      {{"--melodies", exampleMelodies, "--record", "(0,1,2,0,0,0,5)", "--out", out},
       "--record: 7 fields; a two-part record has 6, a three-part record 8"},
      {{"--melodies", exampleMelodies, "--record", "(0,1,0,0,5,2)", "--out", out},
       "--record: length 2: this alignment measures 3 notes"},
      {{"--melodies", exampleMelodies, "--record", "(0,1,0,0,5,3)", "--min-length", "4", "--out", out},
       "--record: length 3: below --min-length 4"},
      {{"--melodies", "[[0,130],[0,130]]", "--record", "(0,1,0,0,4,2)", "--out", out},
       "the passage spans 133 semitones (0 to 133), too wide to fit MIDI notes 0 to 127"},
      {{"--melodies", exampleMelodies, "--record", record, "--out", path("missing/p")},
       path("missing/p") + ".mid: cannot write: No such file or directory"},
      {{"--melodies", exampleMelodies, "--out", out}, "the record is missing: give --record"},
      {{"--record", record, "--out", out}, "the melodies are missing: give --melodies or --melodies-file"},
      {{"--melodies", exampleMelodies, "--record", record}, "where to write is missing: give --out STEM"},
      {{"--melodies", exampleMelodies, "--record", record, "--out", out, "--colour", "red"},
       "unknown option --colour (see --help)"},
      {{"--melodies", exampleMelodies, "--record", record, "--record", record, "--out", out},
       "--record is given twice"},
      {{"--melodies", exampleMelodies, "--record", record, "--out"}, "--out needs a value"},
      {{"--melodies", exampleMelodies, "--record", record, "--out", out, "--force=yes"}, "--force takes no value"},
  };
  for (const auto& c : cases) {
    const auto run = render(c.arguments);
    EXPECT_EQ(run.status, 1) << c.line;
    EXPECT_EQ(run.err, "counterpoint-render: " + c.line + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(namesInDirectory(), (std::set<std::string>{"bad.txt", "duet.abc"})) << c.line;
  }
}

TEST_F(RenderProgram, ReplacesExistingFilesOnlyWithForce) {
  testing::writeFile(path("p.svg"), "mine");
  const std::vector<std::string> arguments = {"--melodies",    exampleMelodies, "--record",
                                              "(0,1,0,0,5,3)", "--out",         path("p")};
  const auto refused = render(arguments);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "counterpoint-render: " + path("p.svg") + " already exists; use --force to replace it\n");
  EXPECT_EQ(namesInDirectory(), (std::set<std::string>{"p.svg"}));
  EXPECT_EQ(testing::fileContents(path("p.svg")), "mine");

  std::vector<std::string> forced = arguments;
  forced.push_back("--force");
  EXPECT_EQ(render(forced).status, 0);
  EXPECT_EQ(namesInDirectory(), (std::set<std::string>{"p.mid", "p.svg", "p.musicxml"}));
  EXPECT_THAT(testing::fileContents(path("p.svg")), StartsWith("<?xml"));
}

TEST_F(RenderProgram, ExplainsItsOptions) {
  const auto run = render({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_THAT(run.out, StartsWith("usage: counterpoint-render"));
}

}  // namespace
}  // namespace counterpoint::render
