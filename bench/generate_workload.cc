// Writes the standard input of one benchmark workload:
//   generate_workload NAME [SEED]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "workloads.h"

// Only the workload itself or requested help goes to standard output; usage errors go to standard
// error with status 2.
int main(int argc, char** argv) {
  using namespace counterpoint::bench;
  const bool help = argc == 2 && std::string(argv[1]) == "--help";
  if (help || argc < 2 || argc > 3) {
    std::FILE* const to = help ? stdout : stderr;
    std::fprintf(to, "usage: generate_workload NAME [SEED]\nworkloads:\n");
    for (const Workload& w : workloads()) std::fprintf(to, "  %-15s %s\n", w.name.c_str(), w.what.c_str());
    return help ? 0 : 2;
  }
  // The default of 1 matches run_benchmark's; base 10 is fixed, so 010 means ten, not octal eight.
  const uint32_t seed = argc == 3 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)) : 1;
  const std::string input = workloadInput(argv[1], seed);
  // An empty text stands for an unknown name, caught before anything reaches standard output.
  if (input.empty()) {
    std::fprintf(stderr, "generate_workload: no workload named %s\n", argv[1]);
    return 2;
  }
  std::fwrite(input.data(), 1, input.size(), stdout);
  return 0;
}
