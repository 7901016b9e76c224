#include "search/start_filter.h"

#include <algorithm>

#include "search/interval_windows.h"

namespace counterpoint {

namespace {

// Start intervals of all starts of a segment share one window of codes
// relative to the segment's highest offset; this much room is left for the
// spread of the offsets.
constexpr int64_t widestOffsetSpread = windowWidth - 13;

}  // namespace

void StartFilter::markSurvivors(const VoicePair& voices, int32_t minLength, int64_t lastSecondStart,
                                bool skipEqualStarts, StartGrid& grid) {
  const int64_t firstRow = grid.firstRow(), endRow = grid.endRow();
  for (int64_t diagonal = firstRow - lastSecondStart; diagonal < endRow; ++diagonal) {
    if (skipEqualStarts && diagonal == 0) continue;
    const int64_t begin = std::max(firstRow, diagonal);
    const int64_t end = std::min(endRow, lastSecondStart + diagonal + 1);
    // Split the diagonal where the offsets spread too far for one window.
    int64_t segmentBegin = begin;
    int32_t low = 0, high = 0;
    for (int64_t p = begin; p < end; ++p) {
      const int32_t offset = voices.offset(p, p - diagonal);
      if (p == segmentBegin) {
        low = high = offset;
      } else {
        const int32_t newLow = std::min(low, offset), newHigh = std::max(high, offset);
        if (static_cast<int64_t>(newHigh) - newLow > widestOffsetSpread) {
          markSegment(voices, minLength, diagonal, segmentBegin, p, grid);
          segmentBegin = p;
          low = high = offset;
        } else {
          low = newLow, high = newHigh;
        }
      }
    }
    if (segmentBegin < end) markSegment(voices, minLength, diagonal, segmentBegin, end, grid);
  }
}

// The starts p in [begin, end) of one diagonal, their offsets within one
// window. Lane k of a bitmask stands for the code (1 - highest offset) + k
// taken relative to the offset: the start p with start interval c is lane
// highest - offset(p) + c - 1 at every later note, and the step into note q
// is forbidden for the lanes forbiddenWindow(motion, 1 - highest + offset(q)).
// A start interval survives minLength - 1 steps when its lane is allowed at
// all of them: a sliding AND over the notes, from block prefixes and
// suffixes.
void StartFilter::markSegment(const VoicePair& voices, int32_t minLength, int64_t diagonal, int64_t begin,
                              int64_t end, StartGrid& grid) {
  const int64_t starts = end - begin;
  const int64_t span = minLength - 1;  // steps that must pass after the start
  if (starts * 4 < span) {  // too few starts to pay for the sweep: measure each
    for (int64_t p = begin; p < end; ++p) grid.mark(p, p - diagonal);
    return;
  }
  int32_t highest = voices.offset(begin, begin - diagonal);
  for (int64_t p = begin + 1; p < end; ++p) highest = std::max(highest, voices.offset(p, p - diagonal));
  const int32_t windowBase = wrapSub(1, highest);

  // Note q = begin + 1 + x for x in [0, notes).
  const int64_t notes = starts + span - 1;
  prefix_.resize(static_cast<size_t>(notes));
  suffix_.resize(static_cast<size_t>(notes));
  for (int64_t x = 0; x < notes; ++x) {
    const int64_t q = begin + 1 + x, r = q - diagonal;
    const uint64_t allowed =
        ~forbiddenWindow(voices.motionInto(q, r), wrapAdd(windowBase, voices.offset(q, r)));
    prefix_[x] = x % span == 0 ? allowed : prefix_[x - 1] & allowed;
    suffix_[x] = allowed;
  }
  for (int64_t x = notes - 2; x >= 0; --x)
    if ((x + 1) % span != 0) suffix_[x] &= suffix_[x + 1];

  for (int64_t s = 0; s < starts; ++s) {
    const int64_t p = begin + s;
    const uint64_t passing = suffix_[s] & prefix_[s + span - 1];
    const int64_t lane = static_cast<int64_t>(highest) - voices.offset(p, p - diagonal);
    if ((passing >> lane) & startIntervalsAllowedAtTheStart) grid.mark(p, p - diagonal);
  }
}

}  // namespace counterpoint
