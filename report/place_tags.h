// What the report tags each two-part result with in the store: its length
// and its offset in its passage, each in half of the tag, read back for
// the three pairs of a three-part result. Neither is more than a melody's
// notes, so where every melody has fewer than 2^16 the tags are narrow.
#pragma once

#include <algorithm>
#include <cstdint>

#include "assembly/two_part_store.h"
#include "core/types.h"
#include "report/passages.h"

namespace counterpoint::report {

class PlaceTags {
 public:
  explicit PlaceTags(const MelodyList& melodies)
      : halfBits_(std::all_of(melodies.begin(), melodies.end(),
                              [](const Melody& melody) { return melody.size() <= narrowMost; })
                      ? 16
                      : 32) {}

  KeptTags kept() const { return halfBits_ == 16 ? KeptTags::narrow : KeptTags::wide; }

  uint64_t tagOf(const PlaceInPassage& place) const {
    return (uint64_t{static_cast<uint32_t>(place.length)} << halfBits_) | static_cast<uint32_t>(place.offset);
  }

  PlaceInPassage placeOf(uint64_t tag) const {
    return {static_cast<int32_t>(tag >> halfBits_), static_cast<int32_t>(tag & ((uint64_t{1} << halfBits_) - 1))};
  }

 private:
  static constexpr size_t narrowMost = 0xffff;  // notes of a melody, for narrow tags
  unsigned halfBits_;
};

}  // namespace counterpoint::report
