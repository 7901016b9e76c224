// For the end-to-end tests: the built program started through the shared
// process runner, its peak memory watched.
#pragma once

#include <string>

#include "support/process.h"

namespace counterpoint::testing {

inline ProgramRun runCounterpoint(const std::string& input, RunOptions options = {}) {
  options.program = COUNTERPOINT_BINARY;
  options.watchMemory = true;
  return runProgram(input, options);
}

inline pid_t startCounterpoint(StartOptions options) {
  options.program = COUNTERPOINT_BINARY;
  return startProgram(options);
}

}  // namespace counterpoint::testing
