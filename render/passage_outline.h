// A checked record's passage as far as the frame of its picture needs it,
// found without writing its notes out: where it lies (its lowest and
// highest note as passageOf writes them), how far each voice is moved from
// its melody, and the key of its notes as entered (passageKey of the
// passage).
#pragma once

#include <cstdint>
#include <vector>

#include "core/types.h"
#include "render/key_signature.h"
#include "render/record_check.h"

namespace counterpoint::render {

struct PassageOutline {
  int64_t lowest;
  int64_t highest;
  std::vector<int64_t> transpositions;  // one per voice, as passageOf gives them
  Key key;
};

// The record's passage has at least one note.
PassageOutline outlineOf(const MelodyList& melodies, const CheckedRecord& record);

}  // namespace counterpoint::render
