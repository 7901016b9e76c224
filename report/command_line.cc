#include "report/command_line.h"

#include <charconv>

#include "cli/melody_input.h"
#include "cli/options.h"
#include "core/failure.h"

namespace counterpoint::report {

namespace {

size_t topOf(const std::string& text) {
  size_t top = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), top);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || top == 0)
    throw Failure("--top: expected a whole number from 1 up, not \"" + text + "\"");
  return top;
}

}  // namespace

std::optional<CommandLine> parseCommandLine(std::span<const std::string_view> arguments) {
  std::optional<cli::Options> options =
      cli::readOptionsOrAnswer(arguments,
                               {{"--force"},
                                {"--melodies", "--melodies-file", "--min-length", "--legend", "--top", "--out", "--csv",
                                 "--csv3", "--threads", "--shards"},
                                true},
                               "counterpoint-report", usageText);
  if (!options) return std::nullopt;
  CommandLine line;
  line.force = options->has("--force");
  line.melodies = options->value("--melodies");
  line.melodiesFile = options->value("--melodies-file");
  line.legendFile = options->value("--legend");
  const std::optional<std::string> minLength = options->value("--min-length"), top = options->value("--top"),
                                   outPath = options->value("--out");
  cli::requireOneMelodySource(line.melodies, line.melodiesFile);
  if (!minLength) throw Failure("the minimum length is missing: give --min-length");
  if (!outPath || outPath->empty()) throw Failure("where to write is missing: give --out REPORT.html");
  line.minLength = *minLength;
  if (top) line.top = topOf(*top);
  line.outPath = *outPath;
  line.twoPartCsv = options->value("--csv");
  line.threePartCsv = options->value("--csv3");
  line.threads = options->value("--threads");
  if (const std::optional<std::string> first = options->value("--shards")) {
    line.shards.push_back(*first);
    line.shards.insert(line.shards.end(), options->operands.begin(), options->operands.end());
  } else if (!options->operands.empty()) {
    throw Failure("unexpected argument \"" + options->operands.front() + "\" (fragments follow --shards)");
  }
  for (const auto& [option, path] : {std::pair{"--csv", line.twoPartCsv}, std::pair{"--csv3", line.threePartCsv}})
    if (path && path->empty()) throw Failure(std::string(option) + " needs a file name");
  return line;
}

}  // namespace counterpoint::report
