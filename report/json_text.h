// JSON text for data embedded in an HTML page: strings escaped so that
// they are valid JSON and can never end the script element that holds
// them, and invalid UTF-8 replaced.
#pragma once

#include <string>
#include <string_view>

namespace counterpoint::report {

// Appends the text as a JSON string in double quotes: quote, backslash and
// control characters escaped, "<", ">" and "&" as \u003c, \u003e and
// \u0026, U+2028 and U+2029 escaped, and each byte that is not part of
// valid UTF-8 replaced by U+FFFD.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace counterpoint::report
