#include "report/result_passages.h"

#include <algorithm>
#include <utility>

#include "core/wrapping.h"

namespace counterpoint::report {

namespace {

size_t mixed(size_t seed, uint64_t value) { return (seed ^ value) * 0x100000001b3ull + (seed >> 7); }

bool hasNote(const MelodyList& melodies, int32_t melody, int32_t start) {
  return start >= 0 && static_cast<size_t>(start) < melodies[static_cast<size_t>(melody)].size();
}

Pitch noteOf(const MelodyList& melodies, int32_t melody, int32_t start) {
  return melodies[static_cast<size_t>(melody)][static_cast<size_t>(start)];
}

// Semitones the upper voice moves from its melody as entered: its start
// interval above the first voice's note, less where it already stands.
int32_t transposition(const MelodyList& melodies, int32_t firstMelody, int32_t firstStart, int32_t upperMelody,
                      int32_t upperStart, IntervalCode startInterval) {
  return wrapSub(startInterval - unisonCode,
                 wrapSub(noteOf(melodies, upperMelody, upperStart), noteOf(melodies, firstMelody, firstStart)));
}

// The voices of a three-part result moved along their diagonals, each
// upper voice at its transposition: the start intervals of the result
// `by` notes further on (before, for a negative by).
class ThreePartDiagonals {
 public:
  ThreePartDiagonals(const MelodyList& melodies, const ThreePartCounterpoint& r)
      : first_(melodies[static_cast<size_t>(r.firstMelody)]),
        second_(melodies[static_cast<size_t>(r.secondMelody)]),
        third_(melodies[static_cast<size_t>(r.thirdMelody)]),
        r_(r) {}

  // Whether the start intervals there are ones a record has: 1 to 13, the
  // third voice's not below the second's.
  bool listableAt(int32_t by) const {
    const IntervalCode second = intervalAt(second_, r_.secondStart, r_.secondInterval, by);
    const IntervalCode third = intervalAt(third_, r_.thirdStart, r_.thirdInterval, by);
    return second >= lowestStartInterval && third <= highestStartInterval && second <= third;
  }

 private:
  // The start interval of an upper voice `by` notes on: its interval at
  // the result's start, changed by how much more the voice moves than the
  // first, wrapped as the search wraps it.
  IntervalCode intervalAt(const Melody& upper, int32_t upperStart, IntervalCode startInterval, int32_t by) const {
    const auto note = [](const Melody& melody, int32_t start, int32_t offset) {
      return melody[static_cast<size_t>(int64_t{start} + offset)];
    };
    return wrapAdd(startInterval, wrapSub(wrapSub(note(upper, upperStart, by), note(upper, upperStart, 0)),
                                          wrapSub(note(first_, r_.firstStart, by), note(first_, r_.firstStart, 0))));
  }

  const Melody& first_;
  const Melody& second_;
  const Melody& third_;
  const ThreePartCounterpoint& r_;
};

}  // namespace

size_t KeyHash::operator()(const TwoPartKey& key) const {
  return mixed(mixed(0, static_cast<uint64_t>(key.diagonal)), static_cast<uint32_t>(key.transposition));
}

std::optional<TwoPartKey> passageKey(const MelodyList& melodies, const TwoPartCounterpoint& r) {
  if (!hasNote(melodies, r.firstMelody, r.firstStart) || !hasNote(melodies, r.secondMelody, r.secondStart))
    return std::nullopt;
  return TwoPartKey{
      int64_t{r.firstStart} - r.secondStart,
      transposition(melodies, r.firstMelody, r.firstStart, r.secondMelody, r.secondStart, r.startInterval)};
}

bool isLaterThreePartStart(const MelodyList& melodies, const ThreePartCounterpoint& r, int32_t back) {
  const ThreePartDiagonals diagonals(melodies, r);
  for (int32_t earlier = 1; earlier <= back; ++earlier)
    if (diagonals.listableAt(-earlier)) return true;
  return false;
}

uint64_t threePartStarts(const MelodyList& melodies, const ThreePartCounterpoint& r, int32_t length,
                         int32_t minLength) {
  const ThreePartDiagonals diagonals(melodies, r);
  // A later start j notes on has pairs length - j notes long and more.
  const int64_t last = std::min<int64_t>(int64_t{length} - 1, int64_t{length} - minLength);
  uint64_t starts = 1;
  for (int64_t later = 1; later <= last; ++later) starts += diagonals.listableAt(static_cast<int32_t>(later));
  return starts;
}

void twoPartRows(std::span<const Passage<TwoPartCounterpoint>> passages, std::vector<TwoPartRow>& rows) {
  // The heads of one pair of start notes come one after the other, in the
  // order of their start intervals: the row of a unison passage there
  // meets the octave after it.
  std::pair<int32_t, int32_t> starts{-1, -1};
  std::optional<size_t> unison;
  rows.clear();
  for (const Passage<TwoPartCounterpoint>& passage : passages) {
    if (starts != std::pair{passage.head.firstStart, passage.head.secondStart}) {
      starts = {passage.head.firstStart, passage.head.secondStart};
      unison.reset();
    }
    if (passage.head.startInterval == octaveAboveCode && unison) {
      rows[*unison].octaveLength = passage.length;
      rows[*unison].octaveStarts = passage.starts;
      unison.reset();
      continue;
    }
    if (passage.head.startInterval == unisonCode) unison = rows.size();
    rows.push_back({passage.head, passage.position, passage.starts});
  }
}

}  // namespace counterpoint::report
