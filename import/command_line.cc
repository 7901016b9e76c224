#include "import/command_line.h"

#include <charconv>

#include "import/import_failure.h"

namespace counterpoint::importer {

namespace {

uint32_t minNotesOf(std::string_view text) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1 || value > 2147483647u)
    throw ImportFailure{"--min-notes " + std::string(text) + ": not a whole number from 1 to 2147483647"};
  return value;
}

void setOnce(bool& seen, std::string_view name) {
  if (seen) throw ImportFailure{std::string(name) + " is given twice"};
  seen = true;
}

}  // namespace

CommandLine parseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine line;
  bool splitSeen = false, minNotesSeen = false, quietSeen = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--help" || argument == "--version") {
      (argument == "--help" ? line.help : line.version) = true;
      return line;
    }
    if (!argument.starts_with("-")) {
      line.scores.emplace_back(argument);
      continue;
    }
    const size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    if (name == "--split-at-rests" || name == "--quiet" || name == "--help" || name == "--version") {
      if (equals != std::string_view::npos) throw ImportFailure{std::string(name) + " takes no value"};
      if (name == "--quiet") {
        setOnce(quietSeen, name);
        line.quiet = true;
      } else {
        setOnce(splitSeen, name);
        line.selection.splitAtRests = true;
      }
      continue;
    }
    if (name != "--legend" && name != "--min-notes") throw ImportFailure{"unknown option " + std::string(name) + " (see --help)"};
    std::string_view value;
    if (equals != std::string_view::npos) {
      value = argument.substr(equals + 1);
    } else {
      if (i + 1 == arguments.size()) throw ImportFailure{std::string(name) + " needs a value"};
      value = arguments[++i];
    }
    if (name == "--legend") {
      if (line.legendPath) throw ImportFailure{"--legend is given twice"};
      if (value.empty()) throw ImportFailure{"--legend needs a file name"};
      line.legendPath = std::string(value);
    } else {
      setOnce(minNotesSeen, name);
      line.selection.minNotes = minNotesOf(value);
    }
  }
  if (line.scores.empty()) throw ImportFailure{"no score given (see --help)"};
  return line;
}

}  // namespace counterpoint::importer
