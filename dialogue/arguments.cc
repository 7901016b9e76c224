#include "dialogue/arguments.h"

#include <algorithm>

#include "cli/run.h"

namespace counterpoint {

namespace {

constexpr std::string_view usageText =
    "usage: counterpoint [--threads N]\n"
    "       counterpoint --help | --version\n"
    "\n"
    "Asks on standard input for a list of melodies (for example\n"
    "[[60,62,64],[67,65,64]]) and a minimum passage length, then lists every\n"
    "two-voice passage of at least that many notes that the interval and motion\n"
    "rules allow, and the three-voice combinations assembled from them.\n"
    "\n"
    "Options:\n"
    "  --threads N  search and assemble on N threads (1 to 1024); by default one\n"
    "               for each CPU the program may run on. The listings are the\n"
    "               same whatever the number\n"
    "  --help       show this text and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "Exit status: 0 after a complete run; 1 when an input line does not parse,\n"
    "the input ends early, or standard output cannot be written (one line on\n"
    "standard error says which).\n";

ArgumentsAnswer refusal(std::string text) { return {.err = std::move(text), .status = 1}; }

}  // namespace

ArgumentsAnswer answerArguments(std::span<const std::string_view> arguments) {
  const auto answering = std::find_if(arguments.begin(), arguments.end(), [](std::string_view argument) {
    return argument == "--help" || argument == "--version";
  });
  if (answering != arguments.end()) {
    if (arguments.size() > 1) return refusal(std::string(*answering) + " takes no further arguments");
    if (*answering == "--help") return {.out = std::string(usageText)};
    return {.out = cli::versionLine("counterpoint")};
  }
  ArgumentsAnswer answer{.dialogue = true};
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--threads" || argument.starts_with("--threads=")) {
      if (answer.threads) return refusal("--threads is given twice");
      const bool joined = argument != "--threads";
      if (!joined && i + 1 == arguments.size()) return refusal("--threads needs a value");
      answer.threads = std::string(joined ? argument.substr(argument.find('=') + 1) : arguments[++i]);
      continue;
    }
    if (argument.starts_with("-")) return refusal("unknown option " + std::string(argument) + " (see --help)");
    return refusal("unexpected argument " + std::string(argument) + " (see --help)");
  }
  return answer;
}

}  // namespace counterpoint
