// The program's command line. Started without arguments it runs the
// console dialogue; `--help` and `--version` answer on standard output
// instead, and anything else is refused.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace counterpoint {

struct ArgumentsAnswer {
  std::string out;  // for standard output
  std::string err;  // for standard error, after "NAME: "
  int status = 0;
};

// What to answer for the arguments after the program's name, which must
// not be empty.
ArgumentsAnswer answerArguments(std::span<const std::string_view> arguments);

}  // namespace counterpoint
