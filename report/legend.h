// The names of the melodies, read from the TSV that counterpoint-import
// --legend writes: an optional header line, then one line per melody with
// six tab-separated fields: melody number, file, part or track name, voice
// or channel, first measure or time, note count.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/types.h"

namespace counterpoint::report {

struct MelodyName {
  std::string file;
  std::string part;   // part or track name
  std::string voice;  // voice or channel
  std::string first;  // first measure or time
};

// One name per melody, in melody order. The text must name every melody
// exactly once with its note count; otherwise throws ReportFailure saying
// "--legend PATH: " and what does not match.
std::vector<MelodyName> legendNames(std::string_view text, const std::string& path, const MelodyList& melodies);

// The same from the file at path.
std::vector<MelodyName> readLegend(const std::string& path, const MelodyList& melodies);

}  // namespace counterpoint::report
