// How a run's work is cut into slices of first melodies: contiguous ranges
// in melody order, so that the slices' listings in order are the run's,
// each of about the same expected work rather than the same number of
// melodies. Threads take many small slices in turn; a shard is one slice
// of a plan every shard of the run works out alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "assembly/two_part_store.h"
#include "core/first_melodies.h"
#include "core/types.h"

namespace counterpoint {

// The search's expected work for each first melody: its start positions,
// each of which the search tries against every start of every melody.
std::vector<int64_t> searchWork(const MelodyList& melodies, int32_t minLength);

// The assembly's expected work for each first melody of a store: its
// start pairs, each of which looks through the group of its upper voice.
std::vector<int64_t> assemblyWork(const TwoPartStore& store);

// How many slices a run on `threads` threads is cut into: enough that the
// last slices to finish leave the other threads little idle time.
inline constexpr size_t slicesPerThread = 16;

// count contiguous ranges covering every melody of work in order (some
// empty where one melody outweighs a slice), slice i ending at the first
// melody at which the work so far reaches i + 1 shares of the whole. Only
// integers: every machine cuts alike.
std::vector<FirstMelodyRange> planSlices(std::span<const int64_t> work, size_t count);

}  // namespace counterpoint
