// Joining the fragments of every shard of a run into the run's two listing
// lines, checked first, so that a set that is not one run's whole is
// refused before anything is written.
#pragma once

#include <string>
#include <vector>

namespace counterpoint::shard {

// Writes to standard output the two-part listing line ("[", the two-part
// sections of the shards in shard order joined by commas, "]", a line
// feed), then the three-part one, byte for byte what one process lists, in
// whatever order the files are named. Throws Failure, having written
// nothing, when a file cannot be read, is no fragment or not a whole one,
// is of another run than the first (other melodies, another minimum length
// or number of shards), or when a shard is given twice or missing.
void mergeFragments(const std::vector<std::string>& paths);

}  // namespace counterpoint::shard
