// Where a voice of a checked record sounds: the first voice's first note
// (base) and above it, by the semitones from the voice's own first note,
// wrapped as the search wraps them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/types.h"
#include "core/wrapping.h"
#include "render/record_check.h"

namespace counterpoint::render {

class VoicePitches {
 public:
  VoicePitches(const MelodyList& melodies, const VoiceSource& source, Pitch base)
      : melody_(melodies[static_cast<size_t>(source.melody)]),
        start_(static_cast<size_t>(source.start)),
        base_(base),
        offset_(source.startInterval - unisonCode) {}

  Pitch first() const { return melody_[start_]; }

  // The voice's note `index` notes after its start.
  int64_t at(int32_t index) const {
    return static_cast<int64_t>(base_) +
           wrapAdd(wrapSub(melody_[start_ + static_cast<size_t>(index)], first()), offset_);
  }

  // The semitones the voice is moved by from its melody as entered.
  int64_t transposition() const { return at(0) - first(); }

 private:
  const Melody& melody_;
  size_t start_;
  Pitch base_;
  int32_t offset_;
};

}  // namespace counterpoint::render
