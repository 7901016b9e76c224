// Fuzzes the whole dialogue on arbitrary input bytes. The program's dialogue
// runs on in-memory files in place of the console, once line-buffered on
// one thread and once block-buffered on three, and what it writes, and how it ends, must equal a
// model of the dialogue built here from its steps: the lines split as the
// console splits them, the echo, the reader and the straightforward search
// and assembly. Inputs whose search would take long or list much are
// skipped, so every run stays quick.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "core/failure.h"
#include "core/wrapping.h"
#include "dialogue/console_input.h"
#include "dialogue/console_output.h"
#include "dialogue/dialogue.h"
#include "notation/listing.h"
#include "notation/quote.h"
#include "notation/reader.h"
#include "property.h"
#include "search_cost.h"
#include "support/straightforward.h"

namespace counterpoint::fuzz {
namespace {

constexpr int64_t mostAlignments = 4000;
constexpr size_t mostTwoPartRecords = 300;

struct Ending {
  std::string out;
  std::string failure;  // empty after a complete run
  friend bool operator==(const Ending&, const Ending&) = default;
};

// Standard input as the dialogue reads it: lines end at a line feed, a
// carriage return just before it belongs to the line end, and a last line
// without a line feed is taken whole.
class ModelInput {
 public:
  explicit ModelInput(std::string_view bytes) : rest_(bytes) {}

  std::optional<std::string> line() {
    if (rest_.empty()) return std::nullopt;
    const size_t feed = rest_.find('\n');
    std::string text(rest_.substr(0, feed));
    rest_.remove_prefix(feed == std::string_view::npos ? rest_.size() : feed + 1);
    if (feed != std::string_view::npos && !text.empty() && text.back() == '\r') text.pop_back();
    return text;
  }

  bool key() {
    if (rest_.empty()) return false;
    rest_.remove_prefix(1);
    return true;
  }

 private:
  std::string_view rest_;
};

// What the dialogue must write for this input, or nothing when the input
// is too costly to try.
std::optional<Ending> modelDialogue(std::string_view input) {
  ModelInput in(input);
  Ending ending{"Enter Melodies:\n", ""};
  const std::optional<std::string> melodyLine = in.line();
  if (!melodyLine) return Ending{ending.out, "<stdin>: hGetLine: end of file"};
  ending.out += "Entered " + quoteLine(*melodyLine) + "\nMin Length:\n";
  const std::optional<std::string> lengthLine = in.line();
  if (!lengthLine) return Ending{ending.out, "<stdin>: hGetLine: end of file"};
  ending.out += "Entered " + quoteLine(*lengthLine) + "\n2-Part Counterpoints:\n";

  const std::optional<MelodyList> melodies = parseMelodyList(*melodyLine);
  if (!melodies) return Ending{ending.out, std::string(noParseText)};
  const std::optional<int32_t> minLength = melodies->empty() ? 0 : parseMinLength(*lengthLine);
  if (!minLength) return Ending{ending.out, std::string(noParseText)};
  if (alignmentCount(*melodies, *minLength) > mostAlignments) return std::nullopt;
  const std::vector<TwoPartCounterpoint> twoPart = oracle::findTwoPartCounterpoints(*melodies, *minLength);
  if (twoPart.size() > mostTwoPartRecords) return std::nullopt;

  ending.out += formatResultList(twoPart) + "\n3-Part Counterpoints:\n";
  ending.out += formatResultList(oracle::assembleThreePart(twoPart)) + "\nPress Any Key\n";
  if (!in.key()) return Ending{ending.out, "<stdin>: hGetChar: end of file"};
  ending.out += "Byebye\n";
  return ending;
}

// An in-memory file, rewritten and reread for every run.
class MemoryFile {
 public:
  MemoryFile() : fd_(::memfd_create("counterpoint-fuzz", 0)) { require(fd_ >= 0, "memfd_create works"); }

  int fd() const { return fd_; }

  void reset(std::string_view content) {
    require(::ftruncate(fd_, 0) == 0 &&
                ::pwrite(fd_, content.data(), content.size(), 0) == static_cast<ssize_t>(content.size()),
            "the memory file takes the content");
    require(::lseek(fd_, 0, SEEK_SET) == 0, "the memory file rewinds");
  }

  std::string content() const {
    struct stat status {};
    require(::fstat(fd_, &status) == 0, "fstat works");
    std::string text(static_cast<size_t>(status.st_size), '\0');
    require(::pread(fd_, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()),
            "the memory file reads back");
    return text;
  }

 private:
  int fd_;
};

// How the program's dialogue ends on this input, the failure line's text
// included, with standard output flushed before it as the program does.
Ending programDialogue(std::string_view input, bool lineBuffered, int threads) {
  static MemoryFile inputFile, outputFile;
  inputFile.reset(input);
  outputFile.reset("");
  ConsoleInput in(inputFile.fd());
  ConsoleOutput out(outputFile.fd(), lineBuffered);
  std::string failure;
  try {
    require(runDialogue(in, out, threads) == 0, "a complete run returns status 0");
  } catch (const Failure& runFailure) {
    out.flush();
    failure = runFailure.text();
  }
  return Ending{outputFile.content(), failure};
}

void requireSame(const Ending& actual, const Ending& expected, const char* property) {
  if (actual == expected) return;
  size_t at = 0;
  while (at < actual.out.size() && at < expected.out.size() && actual.out[at] == expected.out[at]) ++at;
  std::fprintf(stderr,
               "output differs from byte %zu on (%zu bytes written, %zu expected); failure \"%s\", expected \"%s\"\n",
               at, actual.out.size(), expected.out.size(), actual.failure.c_str(), expected.failure.c_str());
  require(false, property);
}

}  // namespace
}  // namespace counterpoint::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace counterpoint::fuzz;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::optional<Ending> expected = modelDialogue(input);
  if (!expected) return -1;
  requireSame(programDialogue(input, true, 1), *expected, "the line-buffered dialogue writes what the model says");
  requireSame(programDialogue(input, false, 3), *expected,
              "the block-buffered dialogue on three threads writes what the model says");
  return 0;
}
