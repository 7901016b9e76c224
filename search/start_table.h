// The second-voice starts of many melodies side by side as bits, for
// minimum lengths up to 64 and melodies of narrow range: row (step x, direction of
// the first voice's step, key) holds one bit per second-voice start, set
// when the step x notes after that start admits the interval code key plus
// the second voice's rise since its start. A first-voice start then meets
// 256 second-voice starts of any melodies at once, all start intervals
// together, with one AND of thirteen consecutive rows per step, until no
// start is left: on stepwise tunes within twenty steps or so, however long
// the minimum length.
//
// Within a melody of narrow range no difference of pitches and no product
// of steps leaves the 32-bit range, so the interval code of a note pair is
// simply the start interval plus the second voice's rise minus the first's,
// and the motion the product of the steps' directions.
#pragma once

#include <algorithm>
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

// Widest pitch range, highest minus lowest pitch, of a melody laid out,
// and its most notes.
inline constexpr int64_t widestTableRange = 96;
inline constexpr size_t mostTableNotes = 16384;

// Most steps after the start a table holds: minimum length 64. A block's
// rows grow with the steps, and a passage that runs long makes every first
// start read them all; beyond this the sweeps along the diagonals, which
// skip ahead from the end of each window, cost no more.
inline constexpr int32_t longestTableSpan = 63;

// Whether a melody is short enough and its range narrow enough to be laid
// out.
bool suitsStartTable(std::span<const Pitch> pitches);

// Where one first-voice start reads every block: for each step after it
// whose keys meet the ruled codes, in order, the offset in words from the
// start of a block of the slice of thirteen consecutive rows it ANDs (the
// other steps admit every second-voice start). The same for every block.
struct FirstStartSlices {
  std::array<uint32_t, longestTableSpan> offsets;
  int32_t count;
};

class StartTable {
 public:
  static constexpr int wordsPerBlock = 4;
  static constexpr int startsPerBlock = 64 * wordsPerBlock;

  struct SecondStart {
    int32_t melody;
    int32_t start;
  };

  // The rows a table holds for the melodies of `melodies` (voices[m] is
  // melody m with its steps; each suitsStartTable) and minLength from 2 to
  // longestTableSpan + 1: the keys a first-voice start of them can ask for.
  struct Layout {
    int32_t span;       // minLength - 1
    int32_t lowestKey;  // of row 0
    int64_t rows;
    // The bytes of a table that lays out this many second-voice starts.
    size_t bytesFor(size_t starts) const;
  };
  static Layout layoutFor(std::span<const SteppedMelody> voices, std::span<const int32_t> melodies, int32_t minLength);

  // Lays out every start of the melodies of secondMelodies (in this order;
  // some or all of the layout's melodies) at which minLength notes remain.
  void build(std::span<const SteppedMelody> voices, std::span<const int32_t> secondMelodies, const Layout& layout);

  // Steps after the start the rows hold: minLength - 1.
  int32_t span() const { return layout_.span; }
  size_t startCount() const { return starts_.size(); }
  size_t blockCount() const { return (starts_.size() + startsPerBlock - 1) / startsPerBlock; }
  SecondStart secondStart(size_t t) const { return starts_[t]; }

  // The place of start t's melody among the melodies with starts in t's
  // block, from 0, and how many melodies have starts in a block.
  uint8_t melodyInBlock(size_t t) const { return melodyInBlock_[t]; }
  int melodiesInBlock(size_t block) const {
    return melodyInBlock_[std::min(starts_.size(), (block + 1) * startsPerBlock) - 1] + 1;
  }

  // The slices of start firstStart of first (suitsStartTable; minLength
  // notes left from there).
  FirstStartSlices slicesOf(const SteppedMelody& first, int64_t firstStart) const;

  // Calls found(t, intervals) for each second-voice start t of the block,
  // in ascending order, against which some start interval passes the first
  // minLength steps from the first-voice start of slices; intervals has bit
  // c - lowestStartInterval for each such start interval.
  template <typename Found>
  void forEachSurvivor(const FirstStartSlices& slices, size_t block, Found&& found) const {
    std::array<uint64_t, startIntervalCount * wordsPerBlock> passing;
    if (!passingStarts(slices, block, passing.data())) return;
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
  bool passingStarts(const FirstStartSlices& slices, size_t block, uint64_t* passing) const;

  void buildBlock(std::span<const SteppedMelody> voices, size_t block);

  size_t rowIndex(int32_t step, int direction, int64_t row) const {
    return static_cast<size_t>((step * 3 + direction) * layout_.rows + row);
  }
  size_t blockWordCount() const { return static_cast<size_t>(layout_.span * 3 * layout_.rows * wordsPerBlock); }

  Layout layout_{};
  std::vector<SecondStart> starts_;
  std::vector<uint8_t> melodyInBlock_;
  // By block, step, direction, row and word; every word written by build.
  std::unique_ptr<uint64_t[]> words_;
  size_t wordCapacity_ = 0;
};

}  // namespace counterpoint
