// The two-part results of a run read from the fragments counterpoint-shard
// wrote for it, in place of running the search: the set checked whole, as
// counterpoint-merge checks it, and made from the report's own melodies at
// its own minimum length.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/types.h"
#include "report/run_summary.h"

namespace counterpoint::report {

// One slice per fragment, in shard order. Throws Failure, naming the file,
// where the set is not one whole run of these melodies at minLength.
TwoPartSource fragmentsTwoPart(const std::vector<std::string>& paths, const MelodyList& melodies, int32_t minLength);

}  // namespace counterpoint::report
