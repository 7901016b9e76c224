// The name a program of the family gives itself in its failure lines: the
// path it was started by, after its last slash or backslash.
#pragma once

#include <string>
#include <string_view>

namespace counterpoint::cli {

// fallback stands in when the program was started without a name.
std::string programName(int argc, char** argv, std::string_view fallback);

}  // namespace counterpoint::cli
