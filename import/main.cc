// The entry point of counterpoint-import: writes the melodies of the scores
// as one melody line on standard output and, unless --quiet, which melody
// came from where on standard error. What could not be read is told on
// standard error, one line for each item left out and a last line with the
// counts, and gives exit status 2; a failure (nothing could be read, or
// with --strict the first problem) ends with one line on standard error,
// "counterpoint-import: FILE: what is wrong (where)", exit status 1 and
// nothing on standard output.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "cli/file_io.h"
#include "cli/program_name.h"
#include "cli/run.h"
#include "core/failure.h"
#include "import/command_line.h"
#include "import/legend.h"
#include "import/paste_advice.h"
#include "import/score_import.h"
#include "notation/legend.h"
#include "notation/melody_list_text.h"

namespace {

using namespace counterpoint;
using namespace counterpoint::importer;

void refuseLegendOverAScore(const CommandLine& commandLine) {
  std::error_code ignored;
  for (const std::string& score : commandLine.scores)
    if (std::filesystem::equivalent(*commandLine.legendPath, score, ignored))
      throw Failure("--legend " + *commandLine.legendPath + " is one of the scores; it would be overwritten");
}

constexpr std::string_view fallbackName = "counterpoint-import";

// The legend file: the melodies' sources and the places of their notes,
// written piece by piece.
void writeLegend(const std::string& path, const ImportedMelodies& imported) {
  cli::StreamedFile file = cli::StreamedFile::output(path, true);
  LegendWriter writer([&](std::string_view piece) { file.write(piece); });
  for (const ImportedMelody& melody : imported.melodies)
    writer.melody(melody.end - melody.first, imported.source(melody),
                  [&](size_t n) { return imported.place(melody, n); });
  writer.finish();
  file.commit();
}

// The melody line on standard output, written piece by piece; its length
// without the line feed.
size_t writeMelodyLine(const ImportedMelodies& imported) {
  constexpr size_t pieceBytes = 65536;
  std::string text = "[";
  size_t length = 0;
  for (size_t m = 0; m < imported.melodies.size(); ++m) {
    appendMelodyText(text, imported.pitches(imported.melodies[m]), m == 0);
    if (text.size() < pieceBytes) continue;
    cli::writeStandardOutput(text);
    length += text.size();
    text.clear();
  }
  text += "]";
  length += text.size();
  cli::writeStandardOutput(text + "\n");
  return length;
}

// name: the program's name, which begins each line it writes about what it left out.
int run(const CommandLine& commandLine, const std::string& name) {
  if (commandLine.legendPath) refuseLegendOverAScore(commandLine);
  SkippedItems skipped;
  ReadOptions reading;
  reading.skipped = commandLine.strict ? nullptr : &skipped;
  reading.chordWindow = commandLine.chordWindow;
  reading.detail = {commandLine.selection.splitAtRests, commandLine.legendPath.has_value()};
  const ImportedMelodies imported = importScores(commandLine.scores, commandLine.selection, reading);
  std::string skips;
  for (const SkippedItem& item : skipped) skips += name + ": " + skippedText(item) + "\n";
  cli::writeAll(STDERR_FILENO, skips);
  if (imported.voicesRead == 0) throw Failure("nothing could be read (" + skippedCountText(skipped) + ")");
  if (imported.melodies.empty())
    throw Failure("no melody has " + std::to_string(commandLine.selection.minNotes) + " notes or more");
  if (commandLine.legendPath) writeLegend(*commandLine.legendPath, imported);
  const size_t lineLength = writeMelodyLine(imported);
  std::string report;
  if (!commandLine.quiet) {
    report = legendTable(imported);
    if (const auto advice = pasteAdvice(lineLength, ::isatty(STDOUT_FILENO) == 1)) report += *advice;
  }
  if (!skipped.empty()) {
    const size_t count = imported.melodies.size();
    report += name + ": " + std::to_string(count) + (count == 1 ? " melody" : " melodies") + " read; " +
              skippedCountText(skipped) + "\n";
  }
  cli::writeAll(STDERR_FILENO, report);
  return skipped.empty() ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string name = cli::programName(argc, argv, fallbackName);
  return cli::runProgram(argc, argv, fallbackName, [&](std::span<const std::string_view> arguments) {
    const std::optional<CommandLine> commandLine = parseCommandLine(arguments);
    return commandLine ? run(*commandLine, name) : 0;
  });
}
