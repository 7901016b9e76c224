#include "assembly/upper_pair_check.h"

#include <array>
#include <vector>

#include "core/motion.h"
#include "core/wrapping.h"
#include "rules/step_check.h"

namespace counterpoint {

namespace {

// The changes of the second voice's offset above the first, since the
// start, at which some start interval meets a ruled code.
constexpr int32_t lowestRuledChange = lowestRuledInterval - highestStartInterval;
constexpr int32_t highestRuledChange = highestRuledInterval - lowestStartInterval;
constexpr size_t ruledChanges = highestRuledChange - lowestRuledChange + 1;

// forbiddenAfterChange[motion + 1][change - lowestRuledChange]: the start
// intervals, as IntervalMask bits, at which a step of that motion is
// forbidden once the offset has changed that much.
constexpr std::array<std::array<IntervalMask, ruledChanges>, 3> forbiddenAfterChange = [] {
  std::array<std::array<IntervalMask, ruledChanges>, 3> table{};
  for (MotionCode motion = -1; motion <= 1; ++motion)
    for (int32_t change = lowestRuledChange; change <= highestRuledChange; ++change)
      for (IntervalCode start = lowestStartInterval; start <= highestStartInterval; ++start)
        if (isForbiddenStep({motion, start + change}))
          table[static_cast<size_t>(motion + 1)][static_cast<size_t>(change - lowestRuledChange)] |= intervalBit(start);
  return table;
}();

IntervalMask forbiddenAfter(MotionCode motion, int32_t change) {
  const uint32_t index = static_cast<uint32_t>(change) - static_cast<uint32_t>(lowestRuledChange);
  return index < ruledChanges ? forbiddenAfterChange[static_cast<size_t>(motion + 1)][index] : 0;
}

}  // namespace

void UpperPairCheck::keepListed(VoiceKey lower, std::vector<Candidate>& candidates) {
  std::erase_if(candidates, [&](const Candidate& candidate) { return candidate.upper == lower; });
  // Below one note every alignment of two start positions is listed.
  if (minLength_ <= 0) return;
  // Every voice has minLength notes from its start. The candidates are
  // measured side by side, step by step, those left over kept in front:
  // no branch on how long each one lasts.
  const Pitch* const first = melodies_[static_cast<size_t>(melodyOf(lower))].data() + startOf(lower);
  upperNotes_.resize(candidates.size());
  startOffsets_.resize(candidates.size());
  size_t left = 0;
  for (const Candidate& candidate : candidates) {
    const Pitch* const second =
        melodies_[static_cast<size_t>(melodyOf(candidate.upper))].data() + startOf(candidate.upper);
    const auto passing = static_cast<IntervalMask>(candidate.intervals & ~forbiddenAfter(0, 0));
    candidates[left] = {candidate.upper, passing, candidate.place};
    upperNotes_[left] = second;
    startOffsets_[left] = wrapSub(second[0], first[0]);
    left += passing != 0;
  }
  for (int32_t k = 1; k < minLength_ && left > 0; ++k) {
    const int32_t firstStep = wrapSub(first[k], first[k - 1]);
    size_t kept = 0;
    for (size_t c = 0; c < left; ++c) {
      const Pitch* const second = upperNotes_[c];
      const MotionCode motion = motionOf(firstStep, wrapSub(second[k], second[k - 1]));
      const int32_t change = wrapSub(wrapSub(second[k], first[k]), startOffsets_[c]);
      const auto passing = static_cast<IntervalMask>(candidates[c].intervals & ~forbiddenAfter(motion, change));
      candidates[kept] = {candidates[c].upper, passing, candidates[c].place};
      upperNotes_[kept] = second;
      startOffsets_[kept] = startOffsets_[c];
      kept += passing != 0;
    }
    left = kept;
  }
  candidates.resize(left);
}

}  // namespace counterpoint
