// Whether voices form listed pairs, measured from the melodies rather than
// looked up among held results: what an assembly that holds only its own
// first melodies' results asks of the second and third voices of its
// three-part records.
#pragma once

#include <cstdint>
#include <vector>

#include "assembly/two_part_store.h"
#include "core/types.h"

namespace counterpoint {

class UpperPairCheck {
 public:
  // The melodies must outlive the check.
  UpperPairCheck(const MelodyList& melodies, int32_t minLength) : melodies_(melodies), minLength_(minLength) {}

  // An upper voice of a pair with the lower voice, the start intervals it
  // is wanted at, and where it came from.
  struct Candidate {
    VoiceKey upper;
    IntervalMask intervals;
    uint32_t place;
  };

  // Keeps, in their order, the candidates that the search lists as the
  // second voice against lower as the first at some of their start
  // intervals, each with just those intervals: the pairs that reach the
  // minimum length there. Every voice is a start position the search tries
  // (one of a listed record); a voice is never listed against itself.
  void keepListed(VoiceKey lower, std::vector<Candidate>& candidates);

 private:
  const MelodyList& melodies_;
  int32_t minLength_;
  std::vector<const Pitch*> upperNotes_;  // of the candidates left
  std::vector<int32_t> startOffsets_;     // upper minus lower at the start
};

}  // namespace counterpoint
