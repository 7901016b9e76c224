#include "render/render.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "notation/reader.h"
#include "render/midi_file.h"
#include "render/musicxml_score.h"
#include "render/output_files.h"
#include "render/passage.h"
#include "render/piano_roll.h"
#include "render/pitch_placement.h"
#include "render/record_check.h"
#include "render/record_text.h"
#include "render/render_failure.h"

namespace counterpoint::render {

namespace {

std::string fileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw RenderFailure{"--melodies-file " + path + ": cannot read: " + std::strerror(errno)};
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) throw RenderFailure{"--melodies-file " + path + ": cannot read: " + std::strerror(errno)};
  return text.str();
}

MelodyList melodiesOf(const CommandLine& commandLine) {
  const std::string where = commandLine.melodies ? "--melodies" : "--melodies-file " + *commandLine.melodiesFile;
  const std::string line = commandLine.melodies ? *commandLine.melodies : fileText(*commandLine.melodiesFile);
  std::optional<MelodyList> melodies = parseMelodyList(line);
  if (!melodies) throw RenderFailure{where + ": " + std::string(noParseText)};
  return std::move(*melodies);
}

std::optional<int32_t> minLengthOf(const CommandLine& commandLine) {
  if (!commandLine.minLength) return std::nullopt;
  const std::optional<int32_t> minLength = parseMinLength(*commandLine.minLength);
  if (!minLength) throw RenderFailure{"--min-length: " + std::string(noParseText)};
  return minLength;
}

}  // namespace

std::vector<std::string> renderRecord(const CommandLine& commandLine) {
  const MelodyList melodies = melodiesOf(commandLine);
  const std::optional<int32_t> minLength = minLengthOf(commandLine);
  const ListedRecord record = parseListedRecord(commandLine.record);
  const Passage passage = placedForMidi(passageOf(melodies, checkRecord(melodies, record, minLength)));

  const std::string title = "Counterpoint " + recordText(record);
  const std::string& stem = commandLine.outStem;
  const std::vector<OutputFile> files = {
      {stem + ".mid", midiFile(passage, title)},
      {stem + ".svg", pianoRollSvg(passage, title)},
      {stem + ".musicxml", musicXmlScore(passage, title)},
  };
  writeOutputFiles(files, commandLine.force);
  std::vector<std::string> paths;
  for (const OutputFile& file : files) paths.push_back(file.path);
  return paths;
}

}  // namespace counterpoint::render
