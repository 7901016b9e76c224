// The listings of a run written by several threads, byte for byte what one
// thread writes: the first melodies cut into slices (slice_plan.h), each
// slice searched or assembled on its own and its text passed on in order
// (ordered_listings.h).
#pragma once

#include <cstdint>
#include <memory>

#include "assembly/two_part_store.h"
#include "core/first_melodies.h"
#include "core/types.h"
#include "parallel/ordered_listings.h"
#include "search/counterpoint_search.h"

namespace counterpoint {

// The whole run, as the dialogue lists it: the search slice by slice, its
// results held for the assembly, then the assembly slice by slice over all
// of them.
class ThreadedListings {
 public:
  // The melodies must outlive the listings.
  ThreadedListings(const MelodyList& melodies, int32_t minLength, int threads);

  // The two-part listing's text, holding the results for the three-part
  // listing.
  void writeTwoPart(const TextSink& sink);

  // After writeTwoPart: the three-part listing's text.
  void writeThreePart(const TextSink& sink);

 private:
  const MelodyList& melodies_;
  int32_t minLength_;
  int threads_;
  TwoPartSearch search_;
  TwoPartStore twoPart_;
};

// The listings of the first melodies of firsts alone (a shard of a run):
// its two-part records to twoPart, its three-part records to threePart,
// both in listing order. Each slice is searched and assembled on its own
// and holds only its own two-part results: the upper pairs of its
// three-part records are measured (measured_assembly.h).
void writeSliceListings(const MelodyList& melodies, int32_t minLength, FirstMelodyRange firsts, int threads,
                        const TextSink& twoPart, const TextSink& threePart);

}  // namespace counterpoint
