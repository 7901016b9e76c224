// How many threads a program of the family works on: as many as --threads
// says, or one for each CPU the process may run on.
#pragma once

#include <optional>
#include <string>

namespace counterpoint::cli {

// The most threads --threads takes.
inline constexpr int mostThreads = 1024;

// The CPUs the process may run on (its affinity), at least 1.
int usableCpuCount();

// The value of --threads, or usableCpuCount() when it is not given. Throws
// Failure "--threads: expected a whole number from 1 to 1024, not \"x\"".
int threadCount(const std::optional<std::string>& option);

}  // namespace counterpoint::cli
