// The lanes allowed at every note of a stretch of the first voice against
// one note of the second, for the filter that lays a band out column by
// column. A column depends only on how far the second voice's note lies
// below its highest start pitch and on the direction of its step, so the
// columns formed for one first voice serve every second voice of narrow
// range after it.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/types.h"

namespace counterpoint {

class LaneColumns {
 public:
  // The notes of the first voice the columns run over, their steps, and
  // the lowest pitch at a start of the band. Columns formed for the same
  // notes and pitch are kept.
  void prepare(std::span<const Pitch> notes, std::span<const int32_t> steps, int64_t lowestStartPitch);

  // Whether kept columns may stand in for a second voice with these steps:
  // no product of a step of each voice leaves the 32-bit range, so the
  // motion is the product of the steps' directions.
  bool suits(std::span<const int32_t> secondSteps) const;

  // Whether a column fromTop semitones below the second voice's highest
  // start pitch is kept.
  static bool keeps(int64_t fromTop) { return fromTop >= lowestKept && fromTop < lowestKept + keptCount; }

  // Forms and keeps the column of a second-voice note fromTop semitones
  // below its highest start pitch, reached by secondStep (keeps(fromTop)),
  // unless it is kept already. Forming may move every kept column.
  void keep(int64_t fromTop, int32_t secondStep);

  // A column kept by keep, one entry for each note.
  const uint64_t* kept(int64_t fromTop, int32_t secondStep) const {
    return columns_.data() + static_cast<size_t>(slot_[slotIndex(fromTop, secondStep)]) * notes_.size();
  }

  // The same column formed into out, for any note and step.
  void form(int64_t fromTop, int32_t secondStep, uint64_t* out) const;

 private:
  static constexpr int64_t lowestKept = -64, keptCount = 256;

  static size_t slotIndex(int64_t fromTop, int32_t secondStep) {
    return static_cast<size_t>((fromTop - lowestKept) * 3 + (secondStep > 0) - (secondStep < 0) + 1);
  }

  std::span<const Pitch> notes_;
  std::span<const int32_t> steps_;
  int64_t lowestStartPitch_ = 0;
  int64_t widestStep_ = 0;     // of steps_, as a magnitude
  std::vector<int32_t> slot_;  // by fromTop and direction: the column's place in columns_, or -1
  std::vector<uint64_t> columns_;
};

}  // namespace counterpoint
