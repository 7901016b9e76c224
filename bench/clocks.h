// The clocks the benchmark's probes read, in seconds.
#pragma once

#include <time.h>

#include <chrono>

namespace counterpoint::bench {

// CPU time of a POSIX clock: CLOCK_PROCESS_CPUTIME_ID for the whole
// process, CLOCK_THREAD_CPUTIME_ID for the calling thread.
inline double cpuSeconds(clockid_t clock) {
  timespec now{};
  ::clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

inline double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace counterpoint::bench
