// The second-voice starts of many melodies side by side as bits, for short
// minimum lengths and melodies of narrow range: row (step x, direction of
// the first voice's step, key) holds one bit per second-voice start, set
// when the step x notes after that start admits the interval code key plus
// the second voice's rise since its start. A first-voice start then meets
// 256 second-voice starts of any melodies at once, all start intervals
// together, with one AND of thirteen consecutive rows per step.
//
// Within a melody of narrow range no difference of pitches and no product
// of steps leaves the 32-bit range, so the interval code of a note pair is
// simply the start interval plus the second voice's rise minus the first's,
// and the motion the product of the steps' directions.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/types.h"
#include "search/start_lengths.h"
#include "search/voice_pair.h"

namespace counterpoint {

// Widest pitch range, highest minus lowest pitch, of a melody laid out.
inline constexpr int64_t widestTableRange = 96;

// Most steps after the start a table holds: minimum length 16.
inline constexpr int32_t longestTableSpan = 15;

// Whether a melody's range is narrow enough to be laid out.
bool suitsStartTable(std::span<const Pitch> pitches);

// What one first-voice start asks of every step after it.
struct FirstStartKeys {
  // key of the lowest start interval at step x + 1: lowestStartInterval
  // minus the first voice's rise since the start.
  std::array<int32_t, longestTableSpan> lowestKey;
  std::array<uint8_t, longestTableSpan> direction;  // of the first voice's step, plus 1
};

class StartTable {
 public:
  static constexpr int wordsPerBlock = 4;
  static constexpr int startsPerBlock = 64 * wordsPerBlock;

  struct SecondStart {
    int32_t melody;
    int32_t start;
  };

  // Lays out, for minLength from 2 to longestTableSpan + 1, every start of
  // the melodies of secondMelodies (in this order; each suitsStartTable)
  // at which minLength notes remain. voices[m] is melody m with its steps.
  void build(std::span<const SteppedMelody> voices, std::span<const int32_t> secondMelodies, int32_t minLength);

  // Steps after the start the rows hold: minLength - 1.
  int32_t span() const { return span_; }
  size_t blockCount() const { return (starts_.size() + startsPerBlock - 1) / startsPerBlock; }
  SecondStart secondStart(size_t t) const { return starts_[t]; }

  // The starts of melody m, laid out as t from begin to end.
  struct Range {
    size_t begin, end;
  };
  Range startsOf(int32_t m) const { return ranges_[static_cast<size_t>(m)]; }

  // The place of start t's melody among the melodies with starts in t's
  // block, from 0.
  uint8_t melodyInBlock(size_t t) const { return melodyInBlock_[t]; }

  // The keys of start firstStart of first (suitsStartTable; minLength
  // notes left from there).
  FirstStartKeys keysOf(const SteppedMelody& first, int64_t firstStart) const;

  // Calls found(t, intervals) for each second-voice start t of the block,
  // in ascending order, against which some start interval passes the first
  // minLength steps from the first-voice start of keys; intervals has bit c
  // - lowestStartInterval for each such start interval.
  template <typename Found>
  void forEachSurvivor(const FirstStartKeys& keys, size_t block, Found&& found) const {
    std::array<uint64_t, startIntervalCount * wordsPerBlock> passing;
    if (!passingStarts(keys, block, passing.data())) return;
    for (int w = 0; w < wordsPerBlock; ++w) {
      uint64_t any = 0;
      for (int c = 0; c < startIntervalCount; ++c) any |= passing[c * wordsPerBlock + w];
      for (; any != 0; any &= any - 1) {
        const int bit = std::countr_zero(any);
        uint32_t intervals = 0;
        for (int c = 0; c < startIntervalCount; ++c)
          intervals |= static_cast<uint32_t>((passing[c * wordsPerBlock + w] >> bit) & 1) << c;
        found(block * startsPerBlock + static_cast<size_t>(w * 64 + bit), intervals);
      }
    }
  }

 private:
  // passing[c * wordsPerBlock + w]: the starts of word w of the block at
  // which start interval lowestStartInterval + c passes; false when none.
  bool passingStarts(const FirstStartKeys& keys, size_t block, uint64_t* passing) const;

  void buildBlock(std::span<const SteppedMelody> voices, size_t block);

  size_t rowIndex(int32_t step, int direction, int64_t row) const {
    return static_cast<size_t>((step * 3 + direction) * rows_ + row);
  }

  int32_t span_ = 0;
  int32_t lowestKey_ = 0;  // of row 0
  int64_t rows_ = 0;       // keys a step and direction hold
  std::vector<SecondStart> starts_;
  std::vector<Range> ranges_;  // by melody
  std::vector<uint8_t> melodyInBlock_;
  // By block, step, direction, row and word; every word written by build.
  std::unique_ptr<uint64_t[]> words_;
};

}  // namespace counterpoint
