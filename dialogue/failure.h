// The failures that end a run early: the text that goes on the standard
// error line after the program's name.
#pragma once

#include <string>

namespace counterpoint {

struct RunFailure {
  std::string text;
};

// Standard output could not be written; the run cannot report through it.
struct OutputFailure {
  std::string text;
};

}  // namespace counterpoint
