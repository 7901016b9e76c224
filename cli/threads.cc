#include "cli/threads.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <thread>

#include "core/failure.h"

namespace counterpoint::cli {

int usableCpuCount() {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  if (::sched_getaffinity(0, sizeof cpus, &cpus) == 0) return std::max(1, CPU_COUNT(&cpus));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

int threadCount(const std::optional<std::string>& option) {
  if (!option) return usableCpuCount();
  const std::string& text = *option;
  int count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || count < 1 || count > mostThreads)
    throw Failure("--threads: expected a whole number from 1 to " + std::to_string(mostThreads) + ", not \"" + text +
                  "\"");
  return count;
}

}  // namespace counterpoint::cli
