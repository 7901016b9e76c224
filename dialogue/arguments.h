// The program's command line. Without arguments, or with only --threads N,
// it runs the console dialogue; `--help` and `--version` answer on
// standard output instead, and anything else is refused.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace counterpoint {

struct ArgumentsAnswer {
  bool dialogue = false;                              // run the dialogue
  std::optional<std::string> threads = std::nullopt;  // the value of --threads (cli/threads.h)
  std::string out = {};                               // for standard output
  std::string err = {};                               // for standard error, after "NAME: "
  int status = 0;
};

// What to answer for the arguments after the program's name.
ArgumentsAnswer answerArguments(std::span<const std::string_view> arguments);

}  // namespace counterpoint
