// counterpoint-shard and counterpoint-merge run as a user runs them: the
// shards of a run, merged in any order, list byte for byte what one process
// lists, and every set of fragments that is not one run's whole is refused
// with one line, nothing written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/random_melodies.h"
#include "support/scratch_directory.h"

namespace counterpoint::shard {
namespace {

namespace fs = std::filesystem;

// Builds the text form the programs read, with a comma before each element but the first:
// {{1,2},{}} becomes [[1,2],[]]. An empty melody stays in the line as [], so it keeps its number.
std::string melodyLine(const MelodyList& melodies) {
  std::string line = "[";
  for (size_t m = 0; m < melodies.size(); ++m) {
    line += m == 0 ? "[" : ",[";
    for (size_t k = 0; k < melodies[m].size(); ++k)
      line.append(k == 0 ? "" : ",").append(std::to_string(melodies[m][k]));
    line += ']';
  }
  return line + "]";
}

// Runs both programs on files in one scratch directory. GoogleTest makes a new fixture for each
// test, so the same names can be used again in another test without meeting old fragments.
class ShardPrograms : public ::testing::Test {
 protected:
  // The arguments are taken by value because the program's path is put in front of them, where
  // runCommand expects the command.
  static testing::CommandRun run(const char* binary, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), binary);
    return testing::runCommand(arguments);
  }
  // Takes the melodies as a full path, as melodiesFile returns it, but out as a bare name in the
  // scratch directory. It never passes --force, so a name can be written only once within a test.
  testing::CommandRun shard(const std::string& melodiesFile, const std::string& minLength, const std::string& which,
                            const std::string& out, const std::string& threads = "2") {
    return run(SHARD_BINARY, {"--melodies-file", melodiesFile, "--min-length", minLength, "--shard", which, "--out",
                              path(out), "--threads", threads});
  }
  // Keeps the order and the repeats of names, which the tests for shuffled and doubled shards rely
  // on.
  testing::CommandRun merge(const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const std::string& name : names) paths.push_back(path(name));
    return run(MERGE_BINARY, paths);
  }
  // The two listing lines one process writes.
  static std::string listingsOfOneProcess(const std::string& melodies, const std::string& minLength) {
    // Answers the three prompts of the dialogue in one go: the melody line, the length line and k
    // as the key. One thread makes this the plain run that the merged shards are held against.
    const testing::ProgramRun dialogue = testing::runProgram(
        melodies + "\n" + minLength + "\nk", {.program = COUNTERPOINT_BINARY, .arguments = {"--threads", "1"}});
    std::vector<std::string> lines;
    size_t at = 0;
    // Cuts the output into lines that keep their line feeds, so two of them joined can be compared
    // directly with the merged output. Text after the last line feed is dropped.
    for (size_t end; (end = dialogue.out.find('\n', at)) != std::string::npos; at = end + 1)
      lines.push_back(dialogue.out.substr(at, end + 1 - at));
    return lines.at(5) + lines.at(7);
  }
  std::string path(const std::string& name) const { return scratch_.path(name); }
  // Writes the melodies to a file of the scratch directory.
  std::string melodiesFile(const std::string& name, const std::string& line) {
    // The line is written without a final line feed, so the shard program has to read a file that
    // ends right after the last bracket.
    testing::writeFile(path(name), line);
    return path(name);
  }
  // Every shard of a run, named part-0, part-1, ...
  void shardAll(const std::string& file, const std::string& minLength, int count, const std::string& prefix = "part-") {
    // Even shards run on one thread and odd ones on three, so a merged set mixes both. The first
    // shard that fails ends this helper, with its error text in the report.
    for (int i = 0; i < count; ++i) {
      const testing::CommandRun written = shard(file, minLength, std::to_string(i) + "/" + std::to_string(count),
                                                prefix + std::to_string(i), i % 2 == 0 ? "1" : "3");
      ASSERT_EQ(written.status, 0) << written.err;
      ASSERT_EQ(written.err, "");
    }
  }

  testing::ScratchDirectory scratch_;
};

// In one shard, in two, three, and more shards than melodies, each shard on
// one thread or three, merged in a shuffled order.
TEST_F(ShardPrograms, MergedShardsListWhatOneProcessLists) {
  // The fixed seed gives the same melodies on each run, so a failure can be repeated.
  std::mt19937 rng(3);
  MelodyList melodies;
  for (int m = 0; m < 9; ++m) melodies.push_back(testing::tonalWalk(rng, 8 + 3 * m, 50 + m));
  // Joins a transposed copy of melody 4 and an empty melody to the nine walks, which makes eleven
  // in all.
  melodies.push_back(testing::transposed(melodies[4], 4));
  melodies.push_back({});
  const std::string line = melodyLine(melodies);
  const std::string file = melodiesFile("melodies.txt", line);
  for (const std::string minLength : {"6", "11"}) {
    const std::string expected = listingsOfOneProcess(line, minLength);
    // Two empty listings would be only the six bytes of "[]" and a line feed, twice. This makes
    // sure the comparison below has real records to work on.
    ASSERT_GT(expected.size(), 1000u);
    // The last count is 11 + 4 = 15 shards. Eleven melodies cannot fill fifteen slices, so at
    // least four fragments hold no first melodies and must still merge.
    for (int count : {1, 2, 3, static_cast<int>(melodies.size()) + 4}) {
      // The length and the count are part of the name, as in m6-3-0, because all rounds share one
      // directory and a shard does not replace an existing fragment.
      const std::string prefix = "m" + minLength + "-" + std::to_string(count) + "-";
      shardAll(file, minLength, count, prefix);
      std::vector<std::string> names;
      for (int i = 0; i < count; ++i) names.push_back(prefix + std::to_string(i));
      // Draws on the same generator as the melodies, so the order of the names also follows from
      // the seed.
      std::shuffle(names.begin(), names.end(), rng);
      const testing::CommandRun merged = merge(names);
      EXPECT_EQ(merged.out, expected) << count << " shards at minimum length " << minLength;
      EXPECT_EQ(merged.err, "");
      EXPECT_EQ(merged.status, 0);
    }
  }
}

// With no melodies, both shards have empty slices, yet both are needed for a whole set. The report
// of the other file shows the range with both ends included: three melodies in one shard read "0
// to 2 of 3".
TEST_F(ShardPrograms, AShardSaysWhatItWroteAndNoMelodiesMergeToEmptyListings) {
  const std::string file = melodiesFile("none.txt", "[]");
  const testing::CommandRun written = shard(file, "4", "0/2", "a");
  EXPECT_EQ(written.out, "wrote " + path("a") + ": shard 0 of 2, no first melodies of 0\n");
  EXPECT_EQ(written.status, 0);
  const std::string three = melodiesFile("three.txt", "[[60,62,64,65],[64,65,67,69],[55,57,59,60]]");
  EXPECT_EQ(shard(three, "4", "0/1", "c").out, "wrote " + path("c") + ": shard 0 of 1, first melodies 0 to 2 of 3\n");
  ASSERT_EQ(shard(file, "4", "1/2", "b").status, 0);
  // The fragments are named in reverse, and the result is still a pair of brackets for each
  // listing.
  EXPECT_EQ(merge({"b", "a"}).out, "[]\n[]\n");
}

// Each set that is not the whole of one run, refused with one line and
// nothing on standard output.
TEST_F(ShardPrograms, MergeRefusesAnythingButOneRunsWholeSet) {
  const std::string file = melodiesFile("melodies.txt", "[[60,62,64,65,67,65,64],[64,65,67,69,71,69,67],[55,57,59]]");
  // Differs from the first file in the last note alone, 60 for 59. The number of melodies is the
  // same, so the refusal has to come from the notes themselves.
  const std::string other = melodiesFile("other.txt", "[[60,62,64,65,67,65,64],[64,65,67,69,71,69,67],[55,57,60]]");
  shardAll(file, "3", 3);
  // Four fragments that are each whole, but do not fit beside part-0 and part-2: a second copy of
  // shard 1, then one each with other melodies, another length and another number of shards.
  ASSERT_EQ(shard(file, "3", "1/3", "again-1").status, 0);
  ASSERT_EQ(shard(other, "3", "1/3", "other-1").status, 0);
  ASSERT_EQ(shard(file, "4", "1/3", "longer-1").status, 0);
  ASSERT_EQ(shard(file, "3", "1/4", "quarter-1").status, 0);
  // Spoils copies of a good fragment at its end, one three bytes short and one a byte too long.
  // part-1 itself stays intact for the other cases.
  const std::string whole = testing::fileContents(path("part-1"));
  testing::writeFile(path("truncated-1"), whole.substr(0, whole.size() - 3));
  testing::writeFile(path("longer-file-1"), whole + "x");
  testing::writeFile(path("notes.txt"), "a shopping list\n");
  fs::create_directory(path("folder"));

  const std::string name = "counterpoint-merge: ";
  // The files are names in the scratch directory, in the order given to the program, and err is
  // the entire expected standard error.
  struct Case {
    std::vector<std::string> files;
    std::string err;
  };
  // Where a wrong file stands in for shard 1, part-0 is named first, so it is the run the others
  // are measured against and the one the message cites. The doubled shard is tried with an equal
  // copy and with the very same path, and both are refused.
  const std::vector<Case> cases = {
      {{}, name + "no fragments given (see --help)\n"},
      {{"part-0", "part-2"}, name + "shard 1 of 3 is missing\n"},
      {{"part-2"}, name + "shards 0, 1 of 3 are missing\n"},
      {{"part-0", "part-1", "again-1", "part-2"},
       name + "shard 1 of 3 is given twice: " + path("part-1") + " and " + path("again-1") + "\n"},
      {{"part-0", "part-1", "part-1", "part-2"},
       name + "shard 1 of 3 is given twice: " + path("part-1") + " and " + path("part-1") + "\n"},
      {{"part-0", "other-1", "part-2"},
       name + path("other-1") + ": made from other melodies than " + path("part-0") + "\n"},
      {{"part-0", "longer-1", "part-2"},
       name + path("longer-1") + ": made at minimum length 4, " + path("part-0") + " at 3\n"},
      {{"part-0", "quarter-1", "part-2"},
       name + path("quarter-1") + ": one of 4 shards, " + path("part-0") + " one of 3\n"},
      {{"part-0", "truncated-1", "part-2"},
       name + path("truncated-1") + ": truncated: " + std::to_string(whole.size() - 3) + " bytes of " +
           std::to_string(whole.size()) + "\n"},
      {{"part-0", "longer-file-1", "part-2"},
       name + path("longer-file-1") + ": damaged: its sections do not end where its header says\n"},
      {{"part-0", "notes.txt", "part-2"},
       name + path("notes.txt") + ": not a fragment written by counterpoint-shard\n"},
      {{"part-0", "missing", "part-2"}, name + path("missing") + ": cannot read: No such file or directory\n"},
      {{"part-0", "folder", "part-2"}, name + path("folder") + ": cannot read: Is a directory\n"},
  };
  for (const Case& c : cases) {
    const testing::CommandRun merged = merge(c.files);
    EXPECT_EQ(merged.err, c.err);
    EXPECT_EQ(merged.out, "");
    EXPECT_EQ(merged.status, 1);
  }
  // The three parts still merge, so the refusals above came from what was changed in each set and
  // not from the parts.
  EXPECT_EQ(merge({"part-2", "part-0", "part-1"}).status, 0);
}

// A shard that cannot be computed or written says why in one line and
// leaves no file behind.
TEST_F(ShardPrograms, ShardRefusesBadOptionsAndLeavesNothingBehind) {
  const std::string file = melodiesFile("melodies.txt", "[[60,62,64],[64,65,67]]");
  // Stands where one case wants to write, to be refused there and replaced at the end with
  // --force.
  testing::writeFile(path("taken"), "old");
  const std::string name = "counterpoint-shard: ";
  const std::string shardText = ": expected I/N, shard I from 0 to N - 1 of N shards (N from 1 to 1000000), not \"";
  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"--melodies-file", file, "--min-length", "2", "--shard", "2/2", "--out", path("f")},
       name + "--shard" + shardText + "2/2\"\n"},
      {{"--melodies-file", file, "--min-length", "2", "--shard", "0/0", "--out", path("f")},
       name + "--shard" + shardText + "0/0\"\n"},
      {{"--melodies-file", file, "--min-length", "2", "--shard", "1", "--out", path("f")},
       name + "--shard" + shardText + "1\"\n"},
      {{"--melodies-file", file, "--min-length", "2", "--out", path("f")},
       name + "which shard is missing: give --shard I/N\n"},
      {{"--melodies-file", file, "--shard", "0/1", "--out", path("f")},
       name + "the minimum length is missing: give --min-length\n"},
      {{"--melodies-file", file, "--min-length", "two", "--shard", "0/1", "--out", path("f")},
       name + "--min-length: Prelude.read: no parse\n"},
      {{"--melodies-file", path("absent"), "--min-length", "2", "--shard", "0/1", "--out", path("f")},
       name + "--melodies-file " + path("absent") + ": cannot read: No such file or directory\n"},
      {{"--melodies-file", file, "--min-length", "2", "--shard", "0/1", "--out", path("f"), "--threads", "0"},
       name + "--threads: expected a whole number from 1 to 1024, not \"0\"\n"},
      {{"--melodies-file", file, "--min-length", "2", "--shard", "0/1", "--out", path("taken")},
       name + path("taken") + " already exists; use --force to replace it\n"},
      {{"--melodies-file", file, "--min-length", "2", "--shard", "0/1", "--out", path("nowhere/f")},
       name + path("nowhere/f") + ": cannot write: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    const testing::CommandRun written = run(SHARD_BINARY, c.arguments);
    EXPECT_EQ(written.err, c.err);
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(written.status, 1);
  }
  // Only the two files made by the test remain: no fragment f, no work file, and nothing new
  // beside the refused output.
  EXPECT_EQ(scratch_.names(), (std::set<std::string>{"melodies.txt", "taken"}));
  const testing::CommandRun replaced = run(SHARD_BINARY, {"--melodies-file", file, "--min-length", "2", "--shard",
                                                          "0/1", "--out", path("taken"), "--force"});
  EXPECT_EQ(replaced.status, 0) << replaced.err;
  // The same two names after a successful run show that the work file for the three-part records
  // is gone as well.
  EXPECT_EQ(scratch_.names(), (std::set<std::string>{"melodies.txt", "taken"}));
}

// The expected name is the last component of the binary's path, so one loop serves both programs.
// Help is compared only at its start: rfind from position 0 gives 0 when the text begins with the
// usage line, and npos otherwise.
TEST_F(ShardPrograms, BothAnswerHelpAndVersion) {
  for (const char* binary : {SHARD_BINARY, MERGE_BINARY}) {
    const std::string name = fs::path(binary).filename().string();
    EXPECT_EQ(run(binary, {"--version"}).out, name + " " COUNTERPOINT_VERSION "\n");
    const testing::CommandRun help = run(binary, {"--help"});
    EXPECT_EQ(help.out.rfind("usage: " + name, 0), 0u) << help.out;
    EXPECT_EQ(help.status, 0);
  }
}

}  // namespace
}  // namespace counterpoint::shard
