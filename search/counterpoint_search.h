// The exhaustive counterpoint search: every ordered pair of melodies, every
// pair of start positions and every start interval from unison to octave;
// each alignment that reaches the minimum length is handed to the caller
// soon after it is found, a batch of records at a time, so that a listing
// of any length streams through a buffer of fixed size.
//
// The results and their order are those of measuring every alignment one
// by one. How the search avoids doing so is told in counterpoint_search.cc;
// the other headers of this folder are its own, apart from alignment.h. A
// TwoPartSearch runs the search a slice of first melodies at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "core/first_melodies.h"
#include "core/types.h"

namespace counterpoint {

// Takes the next records of the search, in search order. The records are
// valid only during the call; a batch is never empty and holds a few
// thousand records at most.
using TwoPartBatchSink = std::function<void(std::span<const TwoPartCounterpoint>)>;

// Hands every result over all ordered pairs of melodies to take, a melody
// paired with itself only at different starts, ordered by first melody,
// then second melody, first start, second start and start interval.
void findTwoPartCounterpoints(const MelodyList& melodies, int32_t minLength, const TwoPartBatchSink& take);

// findTwoPartCounterpoints with a start table of at most tableBytes, or of
// one melody's starts where they take more.
void findTwoPartCounterpointsWithin(const MelodyList& melodies, int32_t minLength, size_t tableBytes,
                                    const TwoPartBatchSink& take);

// The same search prepared once and run a slice of first melodies at a
// time, by several threads at once if need be: what every slice shares
// (which melodies take part, the start table where it is built whole) is
// worked out once.
class TwoPartSearch {
 public:
  // The melodies must outlive the search. Where the start table is too
  // large to build whole, each run builds its own in parts, and
  // concurrentRuns runs at once share the memory one would take.
  TwoPartSearch(const MelodyList& melodies, int32_t minLength, int concurrentRuns = 1);
  ~TwoPartSearch();
  TwoPartSearch(const TwoPartSearch&) = delete;
  TwoPartSearch& operator=(const TwoPartSearch&) = delete;

  // The working memory of runs, kept from one run to the next on one
  // thread: a thread's later slices reuse what its first took rather than
  // asking the system for it again.
  class RunMemory {
   public:
    RunMemory();
    ~RunMemory();
    RunMemory(RunMemory&&) noexcept;
    RunMemory& operator=(RunMemory&&) noexcept;

    struct Parts;  // the search's own

   private:
    friend class TwoPartSearch;
    std::unique_ptr<Parts> parts_;
  };

  // Hands the records of findTwoPartCounterpoints whose first melody lies
  // in firsts to take, in the same order; every melody is a second melody.
  void run(FirstMelodyRange firsts, const TwoPartBatchSink& take) const;
  void run(FirstMelodyRange firsts, const TwoPartBatchSink& take, RunMemory& memory) const;

 private:
  friend void findTwoPartCounterpointsWithin(const MelodyList&, int32_t, size_t, const TwoPartBatchSink&);
  TwoPartSearch(const MelodyList& melodies, int32_t minLength, size_t tableBytes, size_t partBytes);

  struct Plan;
  std::unique_ptr<const Plan> plan_;
};

}  // namespace counterpoint
