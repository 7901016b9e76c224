// Runs the built program as a separate process on a given standard input
// and captures what it writes and how it ends.
#pragma once

#include <optional>
#include <string>

namespace counterpoint::testing {

struct ProgramRun {
  std::string out;
  std::string err;
  int status = -1;  // exit status, or 128 + signal number
};

struct RunOptions {
  std::string argv0 = COUNTERPOINT_BINARY;    // the name the program is started by
  std::optional<std::string> stdoutPath = std::nullopt;    // standard output to this file instead
  bool closeStdin = false;
  bool closeStdout = false;
};

ProgramRun runProgram(const std::string& input, const RunOptions& options = {});

}  // namespace counterpoint::testing
