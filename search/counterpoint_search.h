// The exhaustive counterpoint search: every ordered pair of melodies, every
// pair of start positions and every start interval from unison to octave,
// each alignment that reaches the minimum length handed to the caller the
// moment it is found.
//
// All thirteen start intervals of a start pair are measured in one pass,
// and when the minimum length is two or more a sweep along each diagonal
// first rules out the start pairs at which no start interval can reach it;
// the results and their order are those of measuring every alignment one by
// one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/types.h"
#include "core/wrapping.h"
#include "search/start_filter.h"
#include "search/start_grid.h"
#include "search/start_measure.h"
#include "search/voice_pair.h"

namespace counterpoint {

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

// The working memory of the search, kept from one pair of melodies to the
// next.
class PairSearch {
 public:
  // Calls emit(PairAlignment) for each alignment of first against the
  // transposed second that reaches minLength, ordered by firstStart, then
  // secondStart, then startInterval. With skipEqualStarts the start pairs
  // with firstStart equal to secondStart are left out.
  template <typename Emit>
  void run(const VoicePair& voices, int32_t minLength, bool skipEqualStarts, Emit&& emit) {
    const int64_t lastFirst = lastStartPosition(voices.first.pitches.size(), minLength);
    const int64_t lastSecond = lastStartPosition(voices.second.pitches.size(), minLength);
    if (lastFirst < 0 || lastSecond < 0) return;

    const auto measure = [&](int64_t firstStart, int64_t secondStart) {
      const std::array<int32_t, 13> lengths = measureStartPair(voices, firstStart, secondStart);
      for (IntervalCode c = 1; c <= highestStartInterval; ++c)
        if (lengths[c - 1] >= minLength)
          emit(PairAlignment{static_cast<int32_t>(firstStart), static_cast<int32_t>(secondStart), c,
                             lengths[c - 1]});
    };

    if (minLength < 2) {  // every start pair has results: measure them all
      for (int64_t firstStart = 0; firstStart <= lastFirst; ++firstStart)
        for (int64_t secondStart = 0; secondStart <= lastSecond; ++secondStart)
          if (!skipEqualStarts || firstStart != secondStart) measure(firstStart, secondStart);
      return;
    }
    // Bands of first-voice starts keep the grid small; a band a few times as
    // high as minLength keeps the sweep's overlap between bands small.
    const int64_t bandRows = std::max<int64_t>(256, int64_t{4} * minLength);
    for (int64_t band = 0; band <= lastFirst; band += bandRows) {
      grid_.reset(band, std::min(bandRows, lastFirst + 1 - band), lastSecond + 1);
      filter_.markSurvivors(voices, minLength, lastSecond, skipEqualStarts, grid_);
      for (int64_t firstStart = band; firstStart < grid_.endRow(); ++firstStart)
        grid_.forEachMarked(firstStart, [&](int64_t secondStart) { measure(firstStart, secondStart); });
    }
  }

 private:
  StartFilter filter_;
  StartGrid grid_;
};

// Calls emit(PairAlignment) for each alignment of first against the
// transposed second that reaches minLength, ordered by firstStart, then
// secondStart, then startInterval.
template <typename Emit>
void searchMelodyPair(const Melody& first, const Melody& second, int32_t minLength, Emit&& emit) {
  const std::vector<int32_t> firstSteps = wrappedSteps(first), secondSteps = wrappedSteps(second);
  PairSearch().run(VoicePair{{first, firstSteps}, {second, secondSteps}}, minLength, false, emit);
}

// Calls emit(TwoPartCounterpoint) for every result over all ordered pairs
// of melodies, a melody paired with itself only at different starts.
template <typename Emit>
void findTwoPartCounterpoints(const MelodyList& melodies, int32_t minLength, Emit&& emit) {
  // Only melodies with at least one start position take part, so a long
  // list of melodies shorter than minLength costs no pairing at all.
  std::vector<int32_t> searched;
  for (std::size_t m = 0; m < melodies.size(); ++m)
    if (lastStartPosition(melodies[m].size(), minLength) >= 0) searched.push_back(static_cast<int32_t>(m));
  std::vector<std::vector<int32_t>> steps(melodies.size());
  for (int32_t m : searched) steps[m] = wrappedSteps(melodies[m]);
  PairSearch search;
  for (int32_t firstMelody : searched)
    for (int32_t secondMelody : searched)
      search.run(VoicePair{{melodies[firstMelody], steps[firstMelody]}, {melodies[secondMelody], steps[secondMelody]}},
                 minLength, firstMelody == secondMelody,
                 [&](const PairAlignment& a) {
                   emit(TwoPartCounterpoint{firstMelody, secondMelody, a.firstStart, a.secondStart,
                                            a.startInterval, a.length});
                 });
}

}  // namespace counterpoint
