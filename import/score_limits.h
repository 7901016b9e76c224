// The most a score may take, so that no file, however made, can exhaust
// memory: the size of a score file, the size a compressed score inflates
// to, the size of the archive's container.xml (a few lines) and the number
// of entries of the archive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace counterpoint::importer {

struct ScoreLimits {
  uint64_t fileBytes = uint64_t{64} << 20;
  uint64_t inflatedBytes = uint64_t{256} << 20;
  uint64_t containerBytes = uint64_t{1} << 20;
  uint64_t archiveEntries = 10'000;
};

inline constexpr ScoreLimits scoreLimits{};

// "64 MB" for a limit in whole megabytes, "N bytes" otherwise.
inline std::string sizeText(uint64_t bytes) {
  return bytes % (uint64_t{1} << 20) == 0 ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes) + " bytes";
}

}  // namespace counterpoint::importer
