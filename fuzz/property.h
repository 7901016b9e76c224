// Stops a harness run when a property does not hold. Under libFuzzer the
// abort keeps the input as a finding; in a replay it fails the test.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace counterpoint::fuzz {

inline void require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property does not hold: %s\n", property);
  std::abort();
}

}  // namespace counterpoint::fuzz
