// The benchmark's workloads: each a complete standard input for the
// program (melody line, length line, a key), made from a seed so that every
// run of the benchmark sees the same melodies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace counterpoint::bench {

struct Workload {
  std::string name;
  std::string what;  // one line saying what the workload stresses
};

// The names in the order the benchmark runs them.
std::vector<Workload> workloads();

// Full size for the benchmark's table; quick, the same shapes a few times
// smaller, for a check of the ratios that takes seconds.
enum class WorkloadSize { full, quick };

// The standard input of the named workload; empty for an unknown name.
std::string workloadInput(const std::string& name, uint32_t seed, WorkloadSize size = WorkloadSize::full);

}  // namespace counterpoint::bench
