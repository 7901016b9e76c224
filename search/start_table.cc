#include "search/start_table.h"

#include <algorithm>

#include "core/motion.h"
#include "search/interval_windows.h"
#include "search/wide_words.h"

namespace counterpoint {

namespace {

constexpr int wordsPerBlock = StartTable::wordsPerBlock;
constexpr int sliceWords = startIntervalCount * wordsPerBlock;

// a[i] bit j and a[j] bit i exchanged for every i and j.
void transpose(uint64_t (&a)[64]) {
  uint64_t mask = 0x00000000FFFFFFFFu;
  for (int j = 32; j != 0; j >>= 1, mask ^= mask << j)
    for (int k = 0; k < 64; k = ((k | j) + 1) & ~j) {
      const uint64_t t = ((a[k] >> j) ^ a[k | j]) & mask;
      a[k] ^= t << j;
      a[k | j] ^= t;
    }
}

// passing[c * wordsPerBlock + w]: the starts of word w of a block, of
// those present, at which start interval lowestStartInterval + c passes
// its first step and the slices at sliceOffsets from base; false as soon
// as no bit is left.
COUNTERPOINT_WIDE_WORDS bool andSlices(const uint64_t* base, const uint32_t* sliceOffsets, int32_t slices,
                                       const uint64_t* present, uint64_t* passing) {
  uint64_t acc[sliceWords];
  for (int c = 0; c < startIntervalCount; ++c)
    for (int w = 0; w < wordsPerBlock; ++w)
      acc[c * wordsPerBlock + w] = (startIntervalsAllowedAtTheStart >> c) & 1 ? present[w] : 0;
  for (int32_t x = 0; x < slices; ++x) {
    const uint64_t* const slice = base + sliceOffsets[x];
    for (int k = 0; k < sliceWords; ++k) acc[k] &= slice[k];
    if (x % 4 == 3) {
      uint64_t any = 0;
      for (int k = 0; k < sliceWords; ++k) any |= acc[k];
      if (any == 0) return false;
    }
  }
  uint64_t any = 0;
  for (int k = 0; k < sliceWords; ++k) any |= passing[k] = acc[k];
  return any != 0;
}

}  // namespace

bool suitsStartTable(std::span<const Pitch> pitches) {
  if (pitches.size() > mostTableNotes) return false;
  if (pitches.empty()) return true;
  const auto [low, high] = std::minmax_element(pitches.begin(), pitches.end());
  return int64_t{*high} - *low <= widestTableRange;
}

StartTable::Layout StartTable::layoutFor(std::span<const SteppedMelody> voices, std::span<const int32_t> melodies,
                                         int32_t minLength) {
  const int32_t span = minLength - 1;
  int64_t lowestRise = 0, highestRise = 0;
  for (int32_t m : melodies) {
    const std::span<const Pitch> pitches = voices[m].pitches;
    for (int64_t s = 0; s + minLength <= static_cast<int64_t>(pitches.size()); ++s)
      for (int64_t x = 1; x <= span; ++x) {
        const int64_t rise = int64_t{pitches[s + x]} - pitches[s];
        lowestRise = std::min(lowestRise, rise);
        highestRise = std::max(highestRise, rise);
      }
  }
  // A first-voice start asks for keys from lowestStartInterval -
  // highestRise to highestStartInterval - lowestRise. Keys beyond the
  // ruled codes less a rise admit every step of every start: rows reach
  // them only by a slice's width, so that a slice that meets the ruled
  // codes is whole and one that does not is passed over.
  constexpr int32_t margin = startIntervalCount - 1;
  const int64_t lowestKey = std::max(lowestStartInterval - highestRise, lowestRuledInterval - highestRise - margin);
  const int64_t highestKey = std::min(highestStartInterval - lowestRise, highestRuledInterval - lowestRise + margin);
  return {span, static_cast<int32_t>(lowestKey), highestKey - lowestKey + 1};
}

size_t StartTable::Layout::bytesFor(size_t starts) const {
  const size_t blocks = (starts + startsPerBlock - 1) / startsPerBlock;
  return blocks * static_cast<size_t>(int64_t{span} * 3 * rows * wordsPerBlock) * sizeof(uint64_t);
}

void StartTable::build(std::span<const SteppedMelody> voices, std::span<const int32_t> secondMelodies,
                       const Layout& layout) {
  layout_ = layout;
  starts_.clear();
  melodyInBlock_.clear();
  for (int32_t m : secondMelodies)
    for (int64_t s = 0; s + layout.span < static_cast<int64_t>(voices[m].pitches.size()); ++s) {
      const bool blockBegins = starts_.size() % startsPerBlock == 0;
      melodyInBlock_.push_back(blockBegins ? 0 : static_cast<uint8_t>(melodyInBlock_.back() + (s == 0)));
      starts_.push_back({m, static_cast<int32_t>(s)});
    }
  // A table built in parts is built again for every group of first
  // melodies: the words of the largest part are kept, not asked of the
  // system (and cleared by it) each time.
  if (wordCapacity_ < blockCount() * blockWordCount()) {
    wordCapacity_ = blockCount() * blockWordCount();
    words_ = std::make_unique_for_overwrite<uint64_t[]>(wordCapacity_);
  }
  for (size_t block = 0; block < blockCount(); ++block) buildBlock(voices, block);
}

// Each start's admitted keys are formed as words along the rows, 64 starts
// by 64 rows at a time, and turned into rows of starts.
void StartTable::buildBlock(std::span<const SteppedMelody> voices, size_t block) {
  uint64_t* const blockWords = words_.get() + block * blockWordCount();
  const size_t firstT = block * startsPerBlock;
  const size_t starts = std::min<size_t>(startsPerBlock, starts_.size() - firstT);
  // Each start's rise and step direction at step x, read once for the
  // three directions of the first voice and every stretch of rows.
  std::array<int64_t, startsPerBlock> rises;
  std::array<int, startsPerBlock> directions;
  uint64_t square[64];
  for (int32_t x = 0; x < layout_.span; ++x) {
    for (size_t i = 0; i < starts; ++i) {
      const SteppedMelody& second = voices[starts_[firstT + i].melody];
      const int64_t s = starts_[firstT + i].start;
      rises[i] = int64_t{second.pitches[s + x + 1]} - second.pitches[s];
      directions[i] = directionOf(second.steps[s + x + 1]);
    }
    for (int dir = 0; dir < 3; ++dir)
      for (int w = 0; w < wordsPerBlock; ++w)
        for (int64_t rowBegin = 0; rowBegin < layout_.rows; rowBegin += 64) {
          for (size_t bit = 0, i = static_cast<size_t>(w) * 64; bit < 64; ++bit, ++i)
            square[bit] = i >= starts
                              ? 0
                              : ~forbiddenWindow(static_cast<MotionCode>((dir - 1) * directions[i]),
                                                 static_cast<IntervalCode>(layout_.lowestKey + rowBegin + rises[i]));
          transpose(square);
          for (int64_t r = 0; r < 64 && rowBegin + r < layout_.rows; ++r)
            blockWords[rowIndex(x, dir, rowBegin + r) * wordsPerBlock + static_cast<size_t>(w)] = square[r];
        }
  }
}

FirstStartSlices StartTable::slicesOf(const SteppedMelody& first, int64_t firstStart) const {
  FirstStartSlices slices{};
  for (int32_t x = 0; x < layout_.span; ++x) {
    const int64_t rise = int64_t{first.pitches[firstStart + x + 1]} - first.pitches[firstStart];
    const int64_t row = lowestStartInterval - rise - layout_.lowestKey;
    if (row < 0 || row > layout_.rows - startIntervalCount) continue;
    const int direction = directionOf(first.steps[firstStart + x + 1]) + 1;
    slices.offsets[slices.count++] = static_cast<uint32_t>(rowIndex(x, direction, row) * wordsPerBlock);
  }
  return slices;
}

bool StartTable::passingStarts(const FirstStartSlices& slices, size_t block, uint64_t* passing) const {
  uint64_t present[wordsPerBlock];
  for (int w = 0; w < wordsPerBlock; ++w) {
    const size_t first = block * startsPerBlock + static_cast<size_t>(w) * 64;
    present[w] = first >= starts_.size()        ? 0
                 : starts_.size() - first >= 64 ? ~uint64_t{0}
                                                : (uint64_t{1} << (starts_.size() - first)) - 1;
  }
  return andSlices(words_.get() + block * blockWordCount(), slices.offsets.data(), slices.count, present, passing);
}

}  // namespace counterpoint
