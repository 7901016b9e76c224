// Joining the fragments of every shard of a run into the run's two listing
// lines, checked first, so that a set that is not one run's whole is
// refused before anything is written.
#pragma once

#include <string>
#include <vector>

#include "search/counterpoint_search.h"
#include "shard/fragment.h"

namespace counterpoint::shard {

// Writes to standard output the two-part listing line ("[", the two-part
// sections of the shards in shard order joined by commas, "]", a line
// feed), then the three-part one, byte for byte what one process lists, in
// whatever order the files are named. Throws Failure, having written
// nothing, when a file cannot be read, is no fragment or not a whole one,
// is of another run than the first (other melodies, another minimum length
// or number of shards), or when a shard is given twice or missing.
void mergeFragments(const std::vector<std::string>& paths);

// A fragment of a set checked as mergeFragments checks it.
struct Fragment {
  std::string path;
  FragmentHeader header;
};

// The fragments of paths in shard order, once they make up one whole run;
// throws Failure as mergeFragments does otherwise.
std::vector<Fragment> checkedFragmentSet(const std::vector<std::string>& paths);

// Hands the two-part records of a checked fragment to take, in listing
// order, a batch at a time. Throws Failure about the file when it has
// changed since, or its section holds anything but records of its own
// first melodies in listing order.
void readTwoPartRecords(const Fragment& fragment, const TwoPartBatchSink& take);

}  // namespace counterpoint::shard
