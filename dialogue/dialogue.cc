#include "dialogue/dialogue.h"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "dialogue/failure.h"
#include "dialogue/three_part_assembly.h"
#include "notation/listing.h"
#include "notation/quote.h"
#include "notation/reader.h"
#include "search/counterpoint_search.h"

namespace counterpoint {

namespace {

const char* const noParse = "Prelude.read: no parse";

void writeLine(ConsoleOutput& out, std::string_view text) {
  out.write(text);
  out.endLine();
}

std::string readLine(ConsoleInput& in) {
  std::optional<std::string> line = in.readLine();
  if (!line) throw RunFailure{"<stdin>: hGetLine: end of file"};
  return std::move(*line);
}

std::string askFor(ConsoleInput& in, ConsoleOutput& out, std::string_view prompt) {
  writeLine(out, prompt);
  std::string line = readLine(in);
  out.write("Entered ");
  writeLine(out, quoteLine(line));
  return line;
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

}  // namespace

int runDialogue(ConsoleInput& in, ConsoleOutput& out) {
  const std::string melodyLine = askFor(in, out, "Enter Melodies:");
  const std::string lengthLine = askFor(in, out, "Min Length:");
  writeLine(out, "2-Part Counterpoints:");

  std::optional<MelodyList> melodies = parseMelodyList(melodyLine);
  if (!melodies) throw RunFailure{noParse};
  int32_t minLength = 0;  // never consulted without melodies
  if (!melodies->empty()) {
    std::optional<int32_t> parsed = parseMinLength(lengthLine);
    if (!parsed) throw RunFailure{noParse};
    minLength = *parsed;
  }

  std::vector<TwoPartCounterpoint> twoPart;
  ListingLine twoPartLine(out);
  findTwoPartCounterpoints(*melodies, minLength, [&](const TwoPartCounterpoint& record) {
    twoPartLine.add(record);
    twoPart.push_back(record);
  });
  twoPartLine.end();

  writeLine(out, "3-Part Counterpoints:");
  ListingLine threePartLine(out);
  assembleThreePart(twoPart, [&](const ThreePartCounterpoint& record) { threePartLine.add(record); });
  threePartLine.end();

  writeLine(out, "Press Any Key");
  if (!in.readChar()) throw RunFailure{"<stdin>: hGetChar: end of file"};
  writeLine(out, "Byebye");
  out.flush();
  return 0;
}

}  // namespace counterpoint
