// The exhaustive counterpoint search: every ordered pair of melodies, every
// pair of start positions and every start interval from unison to octave,
// each alignment that reaches the minimum length handed to the caller the
// moment it is found.
//
// When the minimum length is two or more, a sweep along each diagonal
// (fixed difference of the two starts) first rules out the start pairs at
// which no start interval can reach it; one walk along each diagonal then
// measures the start pairs left, all start intervals at once, at a cost
// that does not grow with the length of the passages found. The results
// and their order are those of measuring every alignment one by one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/types.h"
#include "core/wrapping.h"
#include "search/diagonal_walk.h"
#include "search/interval_windows.h"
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

    const auto emitLengths = [&](int64_t firstStart, int64_t secondStart, const StartLengths& lengths) {
      for (IntervalCode c = lowestStartInterval; c <= highestStartInterval; ++c)
        if (lengths[c - lowestStartInterval] >= minLength)
          emit(PairAlignment{static_cast<int32_t>(firstStart), static_cast<int32_t>(secondStart), c,
                             lengths[c - lowestStartInterval]});
    };

    if (minLength < 1) {  // starts run past the ends: measure every start pair on its own
      for (int64_t firstStart = 0; firstStart <= lastFirst; ++firstStart)
        for (int64_t secondStart = 0; secondStart <= lastSecond; ++secondStart)
          if (!skipEqualStarts || firstStart != secondStart)
            emitLengths(firstStart, secondStart, measureStartPair(voices, firstStart, secondStart));
      return;
    }
    // Bands of first-voice starts keep the grid and the lengths held for it
    // small. At one note every start pair has results and a band holds about
    // 65,536 of them; beyond, a band a few times as high as minLength keeps
    // the overlap of the sweeps and walks between bands small.
    const int64_t bandRows = minLength == 1 ? std::max<int64_t>(1, 65536 / (lastSecond + 1))
                                            : std::max<int64_t>(256, int64_t{4} * minLength);
    for (int64_t band = 0; band <= lastFirst; band += bandRows) {
      grid_.reset(band, std::min(bandRows, lastFirst + 1 - band), lastSecond + 1);
      if (minLength == 1) markAll(lastSecond, skipEqualStarts);
      else filter_.markSurvivors(voices, minLength, lastSecond, skipEqualStarts, grid_);
      measureMarked(voices);
      size_t slot = 0;
      for (int64_t firstStart = band; firstStart < grid_.endRow(); ++firstStart)
        grid_.forEachMarked(firstStart,
                            [&](int64_t secondStart) { emitLengths(firstStart, secondStart, lengths_[slot++]); });
    }
  }

 private:
  // Marks every start pair of the band, diagonal by diagonal.
  void markAll(int64_t lastSecondStart, bool skipEqualStarts) {
    for (int64_t diagonal = grid_.firstRow() - lastSecondStart; diagonal < grid_.endRow(); ++diagonal) {
      if (skipEqualStarts && diagonal == 0) continue;
      const int64_t end = std::min(grid_.endRow(), lastSecondStart + diagonal + 1);
      for (int64_t p = std::max(grid_.firstRow(), diagonal); p < end; ++p)
        grid_.mark(p, p - diagonal, startIntervalsAllowedAtTheStart);
    }
  }

  // The lengths of every marked start pair, into lengths_ by slot, one
  // walk per diagonal.
  void measureMarked(const VoicePair& voices) {
    const std::span<const MarkedStart> marks = grid_.marks();
    const std::span<const uint32_t> slots = grid_.assignSlots();
    lengths_.resize(marks.size());
    const auto diagonalOf = [](MarkedStart s) { return int64_t{s.firstStart} - s.secondStart; };
    for (size_t begin = 0, end; begin < marks.size(); begin = end) {
      end = begin + 1;
      while (end < marks.size() && diagonalOf(marks[end]) == diagonalOf(marks[begin])) ++end;
      walk_.measure(voices, marks.subspan(begin, end - begin), slots.subspan(begin, end - begin), lengths_);
    }
  }

  StartFilter filter_;
  StartGrid grid_;
  DiagonalWalk walk_;
  std::vector<StartLengths> lengths_;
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
