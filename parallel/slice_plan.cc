#include "parallel/slice_plan.h"

#include <algorithm>

#include "core/wrapping.h"

namespace counterpoint {

std::vector<int64_t> searchWork(const MelodyList& melodies, int32_t minLength) {
  std::vector<int64_t> work;
  work.reserve(melodies.size());
  // The last start position is the note count minus minLength, wrapped to
  // 32 bits like the search's.
  for (const Melody& melody : melodies)
    work.push_back(std::max<int64_t>(0, int64_t{wrapSub(static_cast<int32_t>(melody.size()), minLength)} + 1));
  return work;
}

std::vector<int64_t> assemblyWork(const TwoPartStore& store) {
  std::vector<int64_t> work;
  work.reserve(static_cast<size_t>(store.firstMelodyCount()));
  for (int32_t first = 0; first < store.firstMelodyCount(); ++first)
    work.push_back(static_cast<int64_t>(store.entryCount(first)));
  return work;
}

std::vector<FirstMelodyRange> planSlices(std::span<const int64_t> work, size_t count) {
  int64_t total = 0;
  for (int64_t w : work) total += w;
  const auto shares = static_cast<int64_t>(count);
  // floor(total * i / count) without leaving 64 bits.
  const auto target = [&](int64_t i) { return total / shares * i + total % shares * i / shares; };
  std::vector<FirstMelodyRange> slices;
  slices.reserve(count);
  int32_t begin = 0, melody = 0;
  int64_t done = 0;
  const auto melodyCount = static_cast<int32_t>(work.size());
  for (int64_t i = 1; i <= shares; ++i) {
    // The last slice takes every melody left, those without work too.
    while (melody < melodyCount && (i == shares || done < target(i))) done += work[static_cast<size_t>(melody++)];
    slices.push_back({begin, melody});
    begin = melody;
  }
  return slices;
}

}  // namespace counterpoint
