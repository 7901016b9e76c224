#include "render/melody_input.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "notation/reader.h"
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

}  // namespace

void requireOneMelodySource(const std::optional<std::string>& line, const std::optional<std::string>& file) {
  if (line && file) throw RenderFailure{"give --melodies or --melodies-file, not both"};
  if (!line && !file) throw RenderFailure{"the melodies are missing: give --melodies or --melodies-file"};
}

MelodyList readMelodies(const std::optional<std::string>& line, const std::optional<std::string>& file) {
  const std::string where = line ? "--melodies" : "--melodies-file " + *file;
  std::optional<MelodyList> melodies = parseMelodyList(line ? *line : fileText(*file));
  if (!melodies) throw RenderFailure{where + ": " + std::string(noParseText)};
  return std::move(*melodies);
}

}  // namespace counterpoint::render
