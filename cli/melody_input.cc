#include "cli/melody_input.h"

#include "cli/file_io.h"
#include "cli/score_bytes.h"
#include "core/failure.h"
#include "notation/reader.h"

namespace counterpoint::cli {

void requireOneMelodySource(const std::optional<std::string>& line, const std::optional<std::string>& file) {
  if (line && file) throw Failure("give --melodies or --melodies-file, not both");
  if (!line && !file) throw Failure("the melodies are missing: give --melodies or --melodies-file");
}

MelodyList readMelodies(const std::optional<std::string>& line, const std::optional<std::string>& file) {
  const std::string option = line ? "--melodies" : "--melodies-file " + *file;
  try {
    const std::string text = line ? *line : readFile(*file);
    std::optional<MelodyList> melodies = parseMelodyList(text);
    if (!melodies) throw Failure(std::string(looksLikeScore(text) ? scoreGivenText : noParseText));
    return std::move(*melodies);
  } catch (Failure& failure) {
    throw failure.about(option);
  }
}

std::vector<MelodySource> readLegendFile(const std::string& path, const MelodyList& melodies) {
  try {
    return readLegend(readFile(path), melodies);
  } catch (Failure& failure) {
    throw failure.about("--legend " + path);
  }
}

}  // namespace counterpoint::cli
