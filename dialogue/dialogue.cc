#include "dialogue/dialogue.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/failure.h"
#include "dialogue/listing_line.h"
#include "dialogue/listings.h"
#include "notation/quote.h"
#include "notation/reader.h"

namespace counterpoint {

namespace {

std::string askFor(ConsoleInput& in, ConsoleOutput& out, std::string_view prompt) {
  writeLine(out, prompt);
  std::optional<std::string> line = in.readLine();
  if (!line) throw Failure("<stdin>: hGetLine: end of file");
  out.write("Entered ");
  writeLine(out, quoteLine(*line));
  return std::move(*line);
}

}  // namespace

int runDialogue(ConsoleInput& in, ConsoleOutput& out, int threads) {
  std::string melodyLine;
  std::string lengthLine;
  {
    // At a terminal: character mode from before the first prompt until the
    // second line is read.
    const ConsoleInput::TypedLines typed(in);
    melodyLine = askFor(in, out, "Enter Melodies:");
    lengthLine = askFor(in, out, "Min Length:");
  }
  writeLine(out, twoPartHeading);

  std::optional<MelodyList> melodies = parseMelodyList(melodyLine);
  if (!melodies) throw Failure(std::string(noParseText));
  int32_t minLength = 0;  // never consulted without melodies
  if (!melodies->empty()) {
    std::optional<int32_t> parsed = parseMinLength(lengthLine);
    if (!parsed) throw Failure(std::string(noParseText));
    minLength = *parsed;
  }

  writeListings(*melodies, minLength, threads, out);

  writeLine(out, "Press Any Key");
  if (!in.readChar()) throw Failure("<stdin>: hGetChar: end of file");
  writeLine(out, "Byebye");
  out.flush();
  return 0;
}

}  // namespace counterpoint
