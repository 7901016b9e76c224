#include "render/command_line.h"

#include "cli/options.h"
#include "render/melody_input.h"
#include "render/render_failure.h"

namespace counterpoint::render {

CommandLine parseCommandLine(std::span<const std::string_view> arguments) {
  cli::Options options = cli::readOptionsOr<RenderFailure>(
      arguments, {{"--force"}, {"--melodies", "--melodies-file", "--record", "--min-length", "--out"}});
  CommandLine line;
  line.help = options.help;
  line.version = options.version;
  if (line.help || line.version) return line;
  line.force = options.has("--force");
  line.melodies = options.value("--melodies");
  line.melodiesFile = options.value("--melodies-file");
  line.minLength = options.value("--min-length");
  const std::optional<std::string> record = options.value("--record"), outStem = options.value("--out");
  requireOneMelodySource(line.melodies, line.melodiesFile);
  if (!record) throw RenderFailure{"the record is missing: give --record"};
  if (!outStem || outStem->empty()) throw RenderFailure{"where to write is missing: give --out STEM"};
  line.record = *record;
  line.outStem = *outStem;
  return line;
}

}  // namespace counterpoint::render
