// The console dialogue written once for any pair of search and assembly:
// the program runs it with its own, and a comparison build with others.
//
// An engine provides
//   Engine::findTwoPartCounterpoints(melodies, minLength, emit)
//   Engine::HeldResults with add(record) and finish()
//   Engine::assembleThreePart(heldResults, emit)
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "dialogue/console_input.h"
#include "dialogue/console_output.h"
#include "dialogue/failure.h"
#include "notation/listing.h"
#include "notation/quote.h"
#include "notation/reader.h"

namespace counterpoint {

namespace dialogue_detail {

inline void writeLine(ConsoleOutput& out, std::string_view text) {
  out.write(text);
  out.endLine();
}

inline std::string askFor(ConsoleInput& in, ConsoleOutput& out, std::string_view prompt) {
  writeLine(out, prompt);
  std::optional<std::string> line = in.readLine();
  if (!line) throw RunFailure{"<stdin>: hGetLine: end of file"};
  out.write("Entered ");
  writeLine(out, quoteLine(*line));
  return std::move(*line);
}

// Writes one listing line, each record as soon as it is handed over.
class ListingLine {
 public:
  explicit ListingLine(ConsoleOutput& out) : out_(out) { out_.write("["); }

  template <typename Record>
  void add(const Record& record) {
    const auto fields = fieldsOf(record);
    constexpr size_t room = maxRecordText<std::tuple_size_v<decltype(fields)>> + 1;
    char* at = out_.reserve(room);
    if (!first_) *at++ = ',';
    first_ = false;
    out_.commit(formatRecord(at, fields));
  }

  void end() {
    out_.write("]");
    out_.endLine();
  }

 private:
  ConsoleOutput& out_;
  bool first_ = true;
};

}  // namespace dialogue_detail

// Runs the whole dialogue and returns the exit status of a complete run.
// A failure throws RunFailure (or OutputFailure) with the text to report.
template <typename Engine>
int runDialogueWith(ConsoleInput& in, ConsoleOutput& out) {
  using namespace dialogue_detail;
  const char* const noParse = "Prelude.read: no parse";
  std::string melodyLine;
  std::string lengthLine;
  {
    // At a terminal: character mode from before the first prompt until the
    // second line is read.
    const ConsoleInput::TypedLines typed(in);
    melodyLine = askFor(in, out, "Enter Melodies:");
    lengthLine = askFor(in, out, "Min Length:");
  }
  writeLine(out, "2-Part Counterpoints:");

  std::optional<MelodyList> melodies = parseMelodyList(melodyLine);
  if (!melodies) throw RunFailure{noParse};
  int32_t minLength = 0;  // never consulted without melodies
  if (!melodies->empty()) {
    std::optional<int32_t> parsed = parseMinLength(lengthLine);
    if (!parsed) throw RunFailure{noParse};
    minLength = *parsed;
  }

  typename Engine::HeldResults twoPart;
  ListingLine twoPartLine(out);
  Engine::findTwoPartCounterpoints(*melodies, minLength, [&](const TwoPartCounterpoint& record) {
    twoPartLine.add(record);
    twoPart.add(record);
  });
  twoPart.finish();
  twoPartLine.end();

  writeLine(out, "3-Part Counterpoints:");
  ListingLine threePartLine(out);
  Engine::assembleThreePart(twoPart, [&](const ThreePartCounterpoint& record) { threePartLine.add(record); });
  threePartLine.end();

  writeLine(out, "Press Any Key");
  if (!in.readChar()) throw RunFailure{"<stdin>: hGetChar: end of file"};
  writeLine(out, "Byebye");
  out.flush();
  return 0;
}

}  // namespace counterpoint
