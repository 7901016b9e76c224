#include "search/start_filter.h"

#include <algorithm>
#include <climits>

#include "core/motion.h"
#include "search/interval_windows.h"

namespace counterpoint {

namespace {

// Start intervals of all starts of a segment share one window of codes
// relative to the segment's highest offset; this much room is left for the
// spread of the offsets.
constexpr int64_t widestOffsetSpread = windowWidth - startIntervalCount;

// Windows of at least this many steps are swept by skipping.
constexpr int64_t longSpan = 16;

}  // namespace

void StartFilter::markSurvivors(const VoicePair& voices, int32_t minLength, int64_t lastSecondStart,
                                bool skipEqualStarts, StartGrid& grid) {
  const int64_t firstRow = grid.firstRow(), endRow = grid.endRow();
  // Room for the longest diagonal of the band, once.
  const size_t longest = static_cast<size_t>(std::min(endRow - firstRow, lastSecondStart + 1));
  if (startOffsets_.size() < longest) startOffsets_.resize(longest);
  if (prefix_.size() < longest + static_cast<size_t>(minLength)) {
    prefix_.resize(longest + static_cast<size_t>(minLength));
    suffix_.resize(longest + static_cast<size_t>(minLength));
  }
  for (int64_t diagonal = firstRow - lastSecondStart; diagonal < endRow; ++diagonal) {
    if (skipEqualStarts && diagonal == 0) continue;
    const int64_t begin = std::max(firstRow, diagonal);
    const int64_t end = std::min(endRow, lastSecondStart + diagonal + 1);
    int32_t low = INT32_MAX, high = INT32_MIN;
    for (int64_t p = begin; p < end; ++p) {
      const int32_t offset = voices.offset(p, p - diagonal);
      startOffsets_[static_cast<size_t>(p - begin)] = offset;
      low = std::min(low, offset), high = std::max(high, offset);
    }
    if (static_cast<int64_t>(high) - low <= widestOffsetSpread) {
      markSegment(voices, minLength, {diagonal, begin, end, low, high, startOffsets_.data()}, grid);
      continue;
    }
    // Split the diagonal where the offsets spread too far for one window.
    int64_t segmentBegin = begin;
    low = high = startOffsets_[0];
    for (int64_t p = begin + 1; p < end; ++p) {
      const int32_t offset = startOffsets_[static_cast<size_t>(p - begin)];
      const int32_t newLow = std::min(low, offset), newHigh = std::max(high, offset);
      if (static_cast<int64_t>(newHigh) - newLow > widestOffsetSpread) {
        markSegment(voices, minLength,
                    {diagonal, segmentBegin, p, low, high, startOffsets_.data() + (segmentBegin - begin)}, grid);
        segmentBegin = p;
        low = high = offset;
      } else {
        low = newLow, high = newHigh;
      }
    }
    markSegment(voices, minLength,
                {diagonal, segmentBegin, end, low, high, startOffsets_.data() + (segmentBegin - begin)}, grid);
  }
}

// Lane k of a bitmask stands for the code (lowestStartInterval -
// highestOffset) + k taken relative to the offset: the start p with start
// interval c is lane highestOffset - offset(p) + c - lowestStartInterval at
// every later note, and the step into note q is forbidden for the lanes
// forbiddenWindow(motion, lowestStartInterval - highestOffset + offset(q)).
// A start interval survives minLength - 1 steps when its lane is allowed at
// all of them.
void StartFilter::markSegment(const VoicePair& voices, int32_t minLength, const Segment& segment, StartGrid& grid) {
  const int64_t begin = segment.begin, starts = segment.end - segment.begin;
  const int64_t span = minLength - 1;  // steps that must pass after the start
  const auto markFrom = [&](int64_t s) {
    for (; s < starts; ++s) grid.mark(begin + s, begin + s - segment.diagonal, startIntervalsAllowedAtTheStart);
  };
  const int32_t windowBase = wrapSub(lowestStartInterval, segment.highestOffset);
  const int64_t firstNote = begin + 1, secondNote = begin + 1 - segment.diagonal;
  const Pitch* const firstPitches = voices.first.pitches.data() + firstNote;
  const Pitch* const secondPitches = voices.second.pitches.data() + secondNote;
  const int32_t* const firstSteps = voices.first.steps.data() + firstNote;
  const int32_t* const secondSteps = voices.second.steps.data() + secondNote;
  // The lanes allowed at note begin + 1 + x.
  const auto allowedAt = [=](int64_t x) {
    return ~forbiddenWindow(motionOf(firstSteps[x], secondSteps[x]),
                            wrapAdd(windowBase, wrapSub(secondPitches[x], firstPitches[x])));
  };
  const auto markIfPassing = [&](int64_t s, uint64_t passing) {
    const int64_t lane = static_cast<int64_t>(segment.highestOffset) - segment.offsets[s];
    if (const uint32_t intervals = (passing >> lane) & startIntervalsAllowedAtTheStart)
      grid.mark(begin + s, begin + s - segment.diagonal, intervals);
  };

  int64_t s = 0;
  if (span >= longSpan) {
    // Long windows: AND the notes of a window from its end backwards; once
    // no lane of the segment is left, every start up to that note is ruled
    // out at once. Until a window passes whole; then the sweep below, or
    // when too few starts are left to pay for it, they are all measured.
    const int64_t usedLanes = static_cast<int64_t>(segment.highestOffset) - segment.lowestOffset + startIntervalCount;
    const uint64_t segmentLanes = usedLanes >= 64 ? ~uint64_t{0} : (uint64_t{1} << usedLanes) - 1;
    while (s < starts) {
      uint64_t passing = segmentLanes;
      int64_t x = s + span - 1;
      for (; x >= s && passing != 0; --x) passing &= allowedAt(x);
      if (passing == 0) {
        s = x + 2;
        continue;
      }
      markIfPassing(s, passing);
      ++s;
      break;
    }
    if ((starts - s) * 4 < span) return markFrom(s);
  }

  // A sliding AND over the notes of starts s on, from prefixes and
  // suffixes of blocks of span notes.
  const int64_t notes = starts - s + span - 1;
  uint64_t* const prefix = prefix_.data();
  uint64_t* const suffix = suffix_.data();
  for (int64_t blockBegin = 0; blockBegin < notes; blockBegin += span) {
    const int64_t blockEnd = std::min(blockBegin + span, notes);
    uint64_t running = ~uint64_t{0};
    for (int64_t x = blockBegin; x < blockEnd; ++x) {
      const uint64_t allowed = allowedAt(s + x);
      running &= allowed;
      prefix[x] = running;
      suffix[x] = allowed;
    }
    for (int64_t x = blockEnd - 2; x >= blockBegin; --x) suffix[x] &= suffix[x + 1];
  }
  for (int64_t t = 0; t < starts - s; ++t) markIfPassing(s + t, suffix[t] & prefix[t + span - 1]);
}

}  // namespace counterpoint
