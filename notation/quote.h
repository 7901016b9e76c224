// The quoted form in which an input line is echoed: the line between double
// quotes, with a backslash escape for every character outside printable
// ASCII and for the quote and the backslash themselves.
#pragma once

#include <string>
#include <string_view>

namespace counterpoint {

std::string quoteLine(std::string_view line);

}  // namespace counterpoint
