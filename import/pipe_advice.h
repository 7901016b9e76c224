// A note for the user who sees the melody line on a terminal: a line longer
// than a terminal passes in line mode is better handed to counterpoint
// through a pipe than copied off the screen.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace counterpoint::importer {

// The most characters of one line that a terminal in line mode passes to
// the program reading it; the rest of a longer line is dropped.
inline constexpr size_t terminalLineLimit = 4095;

// The note to show on standard error when a melody line of lineLength
// characters (without its line break) goes to a terminal, or nothing when
// the line fits or does not go to a terminal.
std::optional<std::string> pipeAdvice(size_t lineLength, bool toTerminal);

}  // namespace counterpoint::importer
