#include "render/command_line.h"

#include "render/render_failure.h"

namespace counterpoint::render {

namespace {

void setOnce(std::optional<std::string>& option, std::string_view name, std::string_view value) {
  if (option) throw RenderFailure{std::string(name) + " is given twice"};
  option = std::string(value);
}

}  // namespace

CommandLine parseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine line;
  std::optional<std::string> record, outStem;
  bool forceSeen = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--help" || argument == "--version") {
      (argument == "--help" ? line.help : line.version) = true;
      return line;
    }
    if (argument == "--force") {
      if (forceSeen) throw RenderFailure{"--force is given twice"};
      forceSeen = line.force = true;
      continue;
    }
    const size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    if (name == "--force" || name == "--help" || name == "--version") throw RenderFailure{std::string(name) + " takes no value"};
    std::optional<std::string>* option = name == "--melodies"        ? &line.melodies
                                         : name == "--melodies-file" ? &line.melodiesFile
                                         : name == "--record"        ? &record
                                         : name == "--min-length"    ? &line.minLength
                                         : name == "--out"           ? &outStem
                                                                     : nullptr;
    if (option == nullptr) {
      if (argument.starts_with("-")) throw RenderFailure{"unknown option " + std::string(name) + " (see --help)"};
      throw RenderFailure{"unexpected argument " + std::string(argument) + " (see --help)"};
    }
    if (equals != std::string_view::npos) {
      setOnce(*option, name, argument.substr(equals + 1));
    } else {
      if (i + 1 == arguments.size()) throw RenderFailure{std::string(name) + " needs a value"};
      setOnce(*option, name, arguments[++i]);
    }
  }
  if (line.melodies && line.melodiesFile) throw RenderFailure{"give --melodies or --melodies-file, not both"};
  if (!line.melodies && !line.melodiesFile) throw RenderFailure{"the melodies are missing: give --melodies or --melodies-file"};
  if (!record) throw RenderFailure{"the record is missing: give --record"};
  if (!outStem || outStem->empty()) throw RenderFailure{"where to write is missing: give --out STEM"};
  line.record = *record;
  line.outStem = *outStem;
  return line;
}

}  // namespace counterpoint::render
