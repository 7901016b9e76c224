#include "cli/melody_input.h"

#include <gtest/gtest.h>

#include "support/failure_text.h"
#include "support/process.h"
#include "support/scratch_directory.h"

namespace counterpoint::cli {
namespace {

// A score handed over where the melody line belongs is told apart from a
// line that is merely wrong, by how its file begins.
TEST(MelodyInput, SaysThatAScoreNeedsImportingFirst) {
  testing::ScratchDirectory scratch;
  const struct {
    std::string name, bytes;
    bool score;
  } cases[] = {
      {"chorale.musicxml", "<?xml version=\"1.0\"?>\n<score-partwise>", true},
      {"utf16.musicxml", std::string("\xFF\xFE<\0?\0", 6), true},
      {"bom.xml", "\xEF\xBB\xBF\n  <score-timewise>", true},
      {"chorale.mxl", std::string("PK\x03\x04\x14\0\0\0", 8), true},
      {"chorale.mid", std::string("MThd\0\0\0\x06\0\x01", 10), true},
      {"tune.abc", "X:1\nT:Tune\nK:G\nGABc|", true},
      {"book.abc", "%abc-2.1\n\nX:1\n", true},
      {"chorale.krn", "**kern\t**kern\n*M4/4\t*M4/4\n", true},
      {"reference.krn", "!!!COM: Bach\n**kern\n", true},
      {"unclosed.txt", "[[60,62],[64,65]", false},
      {"words.txt", "sixty, sixty-two", false},
      {"empty.txt", "", false},
  };
  for (const auto& c : cases) {
    const std::string path = scratch.path(c.name);
    testing::writeFile(path, c.bytes);
    const std::string expected = c.score ? "this is a score: run counterpoint-import first" : "Prelude.read: no parse";
    EXPECT_EQ(testing::failureText([&] { readMelodies(std::nullopt, path); }),
              "--melodies-file " + path + ": " + expected)
        << c.name;
  }
  EXPECT_EQ(testing::failureText([&] { readMelodies("X:1", std::nullopt); }),
            "--melodies: this is a score: run counterpoint-import first");
  testing::writeFile(scratch.path("melodies.txt"), "[[60],[62]]\n");
  EXPECT_EQ(readMelodies(std::nullopt, scratch.path("melodies.txt")), (MelodyList{{60}, {62}}));
}

}  // namespace
}  // namespace counterpoint::cli
