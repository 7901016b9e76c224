// The exhaustive counterpoint search: every ordered pair of melodies, every
// pair of start positions and every start interval from unison to octave,
// each alignment that reaches the minimum length handed to the caller the
// moment it is found.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/types.h"
#include "core/wrapping.h"
#include "search/alignment.h"

namespace counterpoint {

inline constexpr IntervalCode highestStartInterval = 13;

// One result of the search of one ordered pair of melodies.
struct PairAlignment {
  int32_t firstStart;
  int32_t secondStart;
  IntervalCode startInterval;
  int32_t length;
  friend bool operator==(const PairAlignment&, const PairAlignment&) = default;
};

// The last start position tried in a melody of noteCount notes: the count
// minus minLength, wrapped to 32 bits like every other difference. Negative
// means no start at all; below zero minLength lets starts run past the end.
inline int64_t lastStartPosition(std::size_t noteCount, int32_t minLength) {
  return wrapSub(static_cast<int32_t>(noteCount), minLength);
}

// Calls emit(PairAlignment) for each alignment of first against the
// transposed second that reaches minLength, ordered by firstStart, then
// secondStart, then startInterval.
template <typename Emit>
void searchMelodyPair(const Melody& first, const Melody& second, int32_t minLength, Emit&& emit) {
  const int64_t lastFirst = lastStartPosition(first.size(), minLength);
  const int64_t lastSecond = lastStartPosition(second.size(), minLength);
  for (int64_t firstStart = 0; firstStart <= lastFirst; ++firstStart)
    for (int64_t secondStart = 0; secondStart <= lastSecond; ++secondStart)
      for (IntervalCode interval = 1; interval <= highestStartInterval; ++interval) {
        const int32_t length = alignmentLength(first, second, firstStart, secondStart, interval);
        if (length >= minLength)
          emit(PairAlignment{static_cast<int32_t>(firstStart), static_cast<int32_t>(secondStart),
                             interval, length});
      }
}

// Calls emit(TwoPartCounterpoint) for every result over all ordered pairs
// of melodies, a melody paired with itself only at different starts.
template <typename Emit>
void findTwoPartCounterpoints(const MelodyList& melodies, int32_t minLength, Emit&& emit) {
  const int32_t count = static_cast<int32_t>(melodies.size());
  for (int32_t firstMelody = 0; firstMelody < count; ++firstMelody)
    for (int32_t secondMelody = 0; secondMelody < count; ++secondMelody)
      searchMelodyPair(melodies[firstMelody], melodies[secondMelody], minLength,
                       [&](const PairAlignment& a) {
                         if (firstMelody == secondMelody && a.firstStart == a.secondStart) return;
                         emit(TwoPartCounterpoint{firstMelody, secondMelody, a.firstStart,
                                                  a.secondStart, a.startInterval, a.length});
                       });
}

}  // namespace counterpoint
