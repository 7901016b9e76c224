// The whole program run as a process: standard output, standard error and
// exit status compared byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "counterpoint_program.h"

namespace counterpoint::testing {
namespace {

// Has to stand before completeRun, which is built from it: strings at namespace scope in one file
// are initialized in the order they are defined.
const std::string head =
    "Enter Melodies:\n"
    "Entered \"[[0,2,4],[4,7,7],[7,11,12]]\"\n"
    "Min Length:\n"
    "Entered \"3\"\n"
    "2-Part Counterpoints:\n";

// Ten two-part and four three-part records, each listing in ascending order of its numbers, so a
// change in order fails as surely as a wrong record.
const std::string completeRun = head +
                                "[(0,1,0,0,5,3),(0,1,0,0,9,3),(0,2,0,0,4,3),(0,2,0,0,8,3),(1,0,0,0,5,3),"
                                "(1,2,0,0,4,3),(1,2,0,0,8,3),(2,0,0,0,6,3),(2,1,0,0,6,3),(2,1,0,0,10,3)]\n"
                                "3-Part Counterpoints:\n"
                                "[(0,1,2,0,0,0,5,8),(0,2,1,0,0,0,4,9),(1,0,2,0,0,0,5,8),(2,0,1,0,0,0,6,10)]\n"
                                "Press Any Key\n"
                                "Byebye\n";

// The last line feed of the input is the key press: the first two end the melody and length lines,
// and the third is the character read after the prompt.
TEST(Dialogue, CompleteRun) {
  const ProgramRun run = runCounterpoint("[[0,2,4],[4,7,7],[7,11,12]]\n3\n\n");
  EXPECT_EQ(run.out, completeRun);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
}

// The same dialogue, byte for byte, on one thread, on more threads than
// melodies and on the CPUs the program may use.
TEST(Dialogue, CompleteRunOnAnyNumberOfThreads) {
  // Covers both spellings of the option, seven threads for three melodies, and no option at all.
  // The vector type is written out so that the empty list counts as one case with no arguments.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--threads", "1"}, std::vector<std::string>{"--threads=7"},
        std::vector<std::string>{}}) {
    const ProgramRun run = runCounterpoint("[[0,2,4],[4,7,7],[7,11,12]]\n3\n\n", {.arguments = arguments});
    EXPECT_EQ(run.out, completeRun) << ::testing::PrintToString(arguments);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
  }
}

// One run of the program: what it reads, and all it must write and return. The name becomes part
// of the test's name, so it has to be unique and made of letters, digits or underscores.
struct DialogueCase {
  const char* name;
  std::string input;
  std::string out;
  std::string err;
  int status;
};

// The output up to the two-part heading, which is where a run stops when a line does not parse.
// Callers pass the echoes with their quotes and escapes already in place, so the expected escaping
// is spelled out in each case.
std::string echoed(const std::string& melodies, const std::string& length) {
  return "Enter Melodies:\nEntered " + melodies + "\nMin Length:\nEntered " + length + "\n2-Part Counterpoints:\n";
}

// Follows echoed when there are no records, up to the key prompt. "Byebye" is left out because it
// appears only once a key has been read.
const std::string emptyListings = "[]\n3-Part Counterpoints:\n[]\nPress Any Key\n";

// GoogleTest finds this through the namespace of DialogueCase and shows the name in place of the
// raw bytes of the structure.
void PrintTo(const DialogueCase& c, std::ostream* os) { *os << c.name; }

class DialogueCases : public ::testing::TestWithParam<DialogueCase> {};

TEST_P(DialogueCases, WritesExactly) {
  const DialogueCase& c = GetParam();
  // Started under a full path, while the expected errors begin with "counterpoint: ", the last
  // component alone.
  const ProgramRun run = runCounterpoint(c.input, {.argv0 = "/usr/local/bin/counterpoint"});
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(run.err, c.err);
  EXPECT_EQ(run.status, c.status);
}

// The same text for a bad melody line and a bad length line, so only the echo tells those cases
// apart.
const std::string noParse = "counterpoint: Prelude.read: no parse\n";

// Bad lines are echoed, both of them, before the failure shows. A carriage return before the line
// feed is dropped from the echo, but spaces stay. In EscapedEchoThenFailure the byte e9 is echoed
// as its decimal value 233, and \& keeps the digit 1 after it from reading as part of that number.
// The input literal is split there for a like reason, as a C++ hexadecimal escape would take in
// the 1.
INSTANTIATE_TEST_SUITE_P(
    Runs, DialogueCases,
    ::testing::Values(
        DialogueCase{"BadMelodyLine", "[[1,2],]\n3\nk", echoed("\"[[1,2],]\"", "\"3\""), noParse, 1},
        DialogueCase{"BadLengthLine", "[[1,2]]\nthree\nk", echoed("\"[[1,2]]\"", "\"three\""), noParse, 1},
        DialogueCase{"BothLinesBad", "x\ny\nk", echoed("\"x\"", "\"y\""), noParse, 1},
        DialogueCase{"EmptyMelodyLine", "\n3\nk", echoed("\"\"", "\"3\""), noParse, 1},
        DialogueCase{"NoMelodyLine", "", "Enter Melodies:\n", "counterpoint: <stdin>: hGetLine: end of file\n", 1},
        DialogueCase{"NoLengthLine", "[[1]]\n", "Enter Melodies:\nEntered \"[[1]]\"\nMin Length:\n",
                     "counterpoint: <stdin>: hGetLine: end of file\n", 1},
        DialogueCase{"NoKey", "[]\n3\n", echoed("\"[]\"", "\"3\"") + emptyListings,
                     "counterpoint: <stdin>: hGetChar: end of file\n", 1},
        // Without melodies the length line is never read as a number.
        DialogueCase{"EmptyListIgnoresLength", "[]\nabc\nk", echoed("\"[]\"", "\"abc\"") + emptyListings + "Byebye\n",
                     "", 0},
        DialogueCase{"MelodyNeverMeetsItselfAtOneStart", "[[0,2,4]]\n3\nk",
                     echoed("\"[[0,2,4]]\"", "\"3\"") + emptyListings + "Byebye\n", "", 0},
        DialogueCase{"CrLfAndNoFinalLineFeed", "[[0,2,4]]\r\n 3 \r\nk",
                     echoed("\"[[0,2,4]]\"", "\" 3 \"") + emptyListings + "Byebye\n", "", 0},
        DialogueCase{"LastLineWithoutLineFeed", "[]\n3", echoed("\"[]\"", "\"3\"") + emptyListings,
                     "counterpoint: <stdin>: hGetChar: end of file\n", 1},
        DialogueCase{"EscapedEchoThenFailure",
                     "[\"\\\t\xe9"
                     "1]\n3\nk",
                     echoed("\"[\\\"\\\\\\t\\233\\&1]\"", "\"3\""), noParse, 1},
        DialogueCase{"KeyIsAnyCharacter", "[]\n0\n\x01rest", echoed("\"[]\"", "\"0\"") + emptyListings + "Byebye\n", "",
                     0}),
    [](const ::testing::TestParamInfo<DialogueCase>& info) { return std::string(info.param.name); });

TEST(Dialogue, NamesItselfByTheLastPathComponent) {
  // Both kinds of slash separate components, even mixed in one path: "./a/b\c/prog" gives prog.
  // The empty input makes the program fail at its first read, and the error line carries the name.
  for (const auto& [argv0, name] : {std::pair{"counterpoint", "counterpoint"}, std::pair{"C:\\tools\\cp.exe", "cp.exe"},
                                    std::pair{"./a/b\\c/prog", "prog"}}) {
    const ProgramRun run = runCounterpoint("", {.argv0 = argv0});
    EXPECT_EQ(run.err, std::string(name) + ": <stdin>: hGetLine: end of file\n") << argv0;
    EXPECT_EQ(run.status, 1);
  }
}

TEST(Dialogue, UnwritableOutputIsAFailure) {
  // On Linux /dev/full opens normally and fails each write for lack of space. The input is
  // complete, so the output is the only thing that can fail.
  const ProgramRun full = runCounterpoint("[[0,2,4],[4,7,7]]\n3\nk", {.stdoutPath = "/dev/full"});
  EXPECT_EQ(full.status, 1);
  // Only the start is compared, because the rest is the reason for the failure. The count below
  // holds the message to a single line.
  EXPECT_EQ(full.err.find("counterpoint: cannot write standard output: "), 0u) << full.err;
  EXPECT_EQ(std::count(full.err.begin(), full.err.end(), '\n'), 1);

  // Here there is no standard output to write to at all, and the exit status and the start of the
  // message are the same.
  const ProgramRun closed = runCounterpoint("[]\n3\nk", {.closeStdout = true});
  EXPECT_EQ(closed.status, 1);
  EXPECT_EQ(closed.err.find("counterpoint: cannot write standard output: "), 0u) << closed.err;
}

// --help and --version answer on standard output; anything but --threads N
// is refused, whatever is on standard input, and so is a --threads that is
// not a number of threads.
TEST(CommandLine, AnswersHelpAndVersionAndRefusesTheRest) {
  struct Case {
    std::vector<std::string> arguments;
    std::string out;  // for --help, how it begins
    std::string err;
    int status;
  };
  // The option that must stand alone is the one named, wherever it comes: --help before --version,
  // --version after --threads 2. Values just outside the range, 0 and 1025, are tried beside a
  // word, and the two spellings of --threads count as one option given twice.
  const std::vector<Case> cases = {
      {{"--help"}, "usage: counterpoint [--threads N]\n", "", 0},
      {{"--version"}, "counterpoint " COUNTERPOINT_VERSION "\n", "", 0},
      {{"--help", "--version"}, "", "counterpoint: --help takes no further arguments\n", 1},
      {{"--threads", "2", "--version"}, "", "counterpoint: --version takes no further arguments\n", 1},
      {{"--melodies"}, "", "counterpoint: unknown option --melodies (see --help)\n", 1},
      {{"3"}, "", "counterpoint: unexpected argument 3 (see --help)\n", 1},
      {{"--threads"}, "", "counterpoint: --threads needs a value\n", 1},
      {{"--threads=2", "--threads", "2"}, "", "counterpoint: --threads is given twice\n", 1},
      {{"--threads", "0"}, "", "counterpoint: --threads: expected a whole number from 1 to 1024, not \"0\"\n", 1},
      {{"--threads=1025"}, "", "counterpoint: --threads: expected a whole number from 1 to 1024, not \"1025\"\n", 1},
      {{"--threads", "two"}, "", "counterpoint: --threads: expected a whole number from 1 to 1024, not \"two\"\n", 1},
  };
  for (const Case& c : cases) {
    RunOptions options;
    options.arguments = c.arguments;
    // A full dialogue waits on standard input, so an empty output shows that the program was
    // refused before its first prompt.
    const ProgramRun run = runCounterpoint("[[0,2,4]]\n3\n\n", options);
    // True for --help alone. With --version after it the output is compared whole, since nothing
    // may be written then.
    const bool help = c.arguments == std::vector<std::string>{"--help"};
    EXPECT_EQ(help ? run.out.substr(0, c.out.size()) : run.out, c.out) << c.arguments[0];
    EXPECT_EQ(run.err, c.err) << c.arguments[0];
    EXPECT_EQ(run.status, c.status) << c.arguments[0];
  }
}

}  // namespace
}  // namespace counterpoint::testing
