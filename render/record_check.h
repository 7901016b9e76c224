// Checks a record against the melodies before anything is rendered: the
// record must be one the program lists. Yields the voices it sets together
// and the measured length of each pair of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/types.h"
#include "notation/listing.h"
#include "render/refusal.h"
#include "render/up_to_three.h"

namespace counterpoint::render {

// One voice: its melody, the note it starts from, and the interval code of
// its first note above the first voice's first note (1 for the first voice).
struct VoiceSource {
  int32_t melody;
  int32_t start;
  IntervalCode startInterval;
};

// Two of the voices, by index, as the search measures them: the second
// transposed to startInterval above the first.
struct MeasuredPair {
  size_t firstVoice;
  size_t secondVoice;
  IntervalCode startInterval;
  int32_t length;
};

struct CheckedRecord {
  UpToThree<VoiceSource> voices;
  UpToThree<MeasuredPair> pairs;
  int32_t length;  // notes the voices sound together: the shortest pair
};

// The record's voices and lengths; or, naming the field at fault, why the
// record is not one the program lists for these melodies (at minLength
// when given), or why its passage has no note to render.
OrRefusal<CheckedRecord> checkRecord(const MelodyList& melodies, const ListedRecord& record,
                                     std::optional<int32_t> minLength);

// A record the search listed, with the lengths it measured of its pairs of
// voices (a two-part record's own; a three-part record's first and second,
// first and third, second and third voices), taken as they are: what
// checkRecord finds without measuring again, or its refusal of a passage
// with no note to render.
OrRefusal<CheckedRecord> listedRecord(const MelodyList& melodies, const ListedRecord& record,
                                      std::span<const int32_t> pairLengths);

}  // namespace counterpoint::render
