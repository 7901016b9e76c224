// Reads the two input lines: the melody list, a bracketed list of bracketed
// lists of integers, and the minimum length, one integer. Any value may be
// wrapped in any number of parentheses, and an integer may carry any number
// of minus signs; values wrap to 32 bits. A line holds exactly one value.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/types.h"

namespace counterpoint {

// What a program reports when a line holds no value of the kind it reads.
inline constexpr std::string_view noParseText = "Prelude.read: no parse";

// The melodies of the line, or nothing when the line is no melody list.
std::optional<MelodyList> parseMelodyList(std::string_view line);

// The integer of the line, or nothing when the line is no integer.
std::optional<int32_t> parseMinLength(std::string_view line);

}  // namespace counterpoint
