// Runs the built program as a separate process on a given standard input
// and captures what it writes and how it ends.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace counterpoint::testing {

struct ProgramRun {
  std::string out;
  std::string err;
  int status = -1;  // exit status, or 128 + signal number
  long peakMemoryKiB = 0;  // the most resident memory the program held, as last seen
  double seconds = 0;      // from start to end, as the clock on the wall says
};

struct RunOptions {
  std::string argv0 = COUNTERPOINT_BINARY;    // the name the program is started by
  std::optional<std::string> stdoutPath = std::nullopt;    // standard output to this file instead
  bool closeStdin = false;
  bool closeStdout = false;
  std::optional<std::string> stdinPath = std::nullopt;  // standard input from this file instead
  std::optional<size_t> memoryLimit = std::nullopt;     // bytes of address space the program may use
};

ProgramRun runProgram(const std::string& input, const RunOptions& options = {});

}  // namespace counterpoint::testing
