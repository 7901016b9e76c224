// The workload a probe of the benchmark reads from standard input: the
// melody line and the minimum-length line, as the dialogue reads them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "core/types.h"
#include "notation/reader.h"

namespace counterpoint::bench {

struct WorkloadInput {
  MelodyList melodies;
  int32_t minLength;
};

// The workload on standard input; nothing, with a line on standard error
// naming the probe, when it does not parse.
inline std::optional<WorkloadInput> readWorkloadInput(const char* probe) {
  std::string melodyLine, lengthLine;
  std::getline(std::cin, melodyLine);
  std::getline(std::cin, lengthLine);
  std::optional<MelodyList> melodies = parseMelodyList(melodyLine);
  const std::optional<int32_t> minLength = parseMinLength(lengthLine);
  if (!melodies || !minLength) {
    std::fprintf(stderr, "%s: the workload does not parse\n", probe);
    return std::nullopt;
  }
  return WorkloadInput{std::move(*melodies), *minLength};
}

}  // namespace counterpoint::bench
