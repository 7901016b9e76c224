#include "report/command_line.h"

#include <charconv>

#include "report/report_failure.h"

namespace counterpoint::report {

namespace {

void setOnce(std::optional<std::string>& option, std::string_view name, std::string_view value) {
  if (option) throw ReportFailure{std::string(name) + " is given twice"};
  option = std::string(value);
}

size_t topOf(const std::string& text) {
  size_t top = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), top);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || top == 0)
    throw ReportFailure{"--top: expected a whole number from 1 up, not \"" + text + "\""};
  return top;
}

}  // namespace

CommandLine parseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine line;
  std::optional<std::string> minLength, top, outPath;
  bool forceSeen = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--help" || argument == "--version") {
      (argument == "--help" ? line.help : line.version) = true;
      return line;
    }
    if (argument == "--force") {
      if (forceSeen) throw ReportFailure{"--force is given twice"};
      forceSeen = line.force = true;
      continue;
    }
    const size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    if (name == "--force" || name == "--help" || name == "--version") throw ReportFailure{std::string(name) + " takes no value"};
    std::optional<std::string>* option = name == "--melodies"        ? &line.melodies
                                         : name == "--melodies-file" ? &line.melodiesFile
                                         : name == "--min-length"    ? &minLength
                                         : name == "--legend"        ? &line.legendFile
                                         : name == "--top"           ? &top
                                         : name == "--out"           ? &outPath
                                                                     : nullptr;
    if (option == nullptr) {
      if (argument.starts_with("-")) throw ReportFailure{"unknown option " + std::string(name) + " (see --help)"};
      throw ReportFailure{"unexpected argument " + std::string(argument) + " (see --help)"};
    }
    if (equals != std::string_view::npos) {
      setOnce(*option, name, argument.substr(equals + 1));
    } else {
      if (i + 1 == arguments.size()) throw ReportFailure{std::string(name) + " needs a value"};
      setOnce(*option, name, arguments[++i]);
    }
  }
  if (line.melodies && line.melodiesFile) throw ReportFailure{"give --melodies or --melodies-file, not both"};
  if (!line.melodies && !line.melodiesFile)
    throw ReportFailure{"the melodies are missing: give --melodies or --melodies-file"};
  if (!minLength) throw ReportFailure{"the minimum length is missing: give --min-length"};
  if (!outPath || outPath->empty()) throw ReportFailure{"where to write is missing: give --out REPORT.html"};
  line.minLength = *minLength;
  if (top) line.top = topOf(*top);
  line.outPath = *outPath;
  return line;
}

}  // namespace counterpoint::report
