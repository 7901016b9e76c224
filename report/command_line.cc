#include "report/command_line.h"

#include <charconv>

#include "cli/options.h"
#include "render/melody_input.h"
#include "report/report_failure.h"

namespace counterpoint::report {

namespace {

size_t topOf(const std::string& text) {
  size_t top = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), top);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || top == 0)
    throw ReportFailure{"--top: expected a whole number from 1 up, not \"" + text + "\""};
  return top;
}

}  // namespace

CommandLine parseCommandLine(std::span<const std::string_view> arguments) {
  cli::Options options = cli::readOptionsOr<ReportFailure>(
      arguments, {{"--force"}, {"--melodies", "--melodies-file", "--min-length", "--legend", "--top", "--out"}});
  CommandLine line;
  line.help = options.help;
  line.version = options.version;
  if (line.help || line.version) return line;
  line.force = options.has("--force");
  line.melodies = options.value("--melodies");
  line.melodiesFile = options.value("--melodies-file");
  line.legendFile = options.value("--legend");
  const std::optional<std::string> minLength = options.value("--min-length"), top = options.value("--top"),
                                   outPath = options.value("--out");
  render::requireOneMelodySource(line.melodies, line.melodiesFile);
  if (!minLength) throw ReportFailure{"the minimum length is missing: give --min-length"};
  if (!outPath || outPath->empty()) throw ReportFailure{"where to write is missing: give --out REPORT.html"};
  line.minLength = *minLength;
  if (top) line.top = topOf(*top);
  line.outPath = *outPath;
  return line;
}

}  // namespace counterpoint::report
