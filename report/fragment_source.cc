#include "report/fragment_source.h"

#include "core/failure.h"
#include "shard/fragment.h"
#include "shard/merge.h"

namespace counterpoint::report {

TwoPartSource fragmentsTwoPart(const std::vector<std::string>& paths, const MelodyList& melodies, int32_t minLength) {
  std::vector<shard::Fragment> fragments = shard::checkedFragmentSet(paths);
  const shard::FragmentHeader& header = fragments.front().header;
  if (header.melodyCount != static_cast<int32_t>(melodies.size()) ||
      header.fingerprint != shard::melodiesFingerprint(melodies))
    throw Failure("made from other melodies than the report's").about(fragments.front().path);
  if (header.minLength != minLength)
    throw Failure("made at minimum length " + std::to_string(header.minLength) + ", the report's is " +
                  std::to_string(minLength))
        .about(fragments.front().path);
  std::vector<FirstMelodyRange> slices;
  for (const shard::Fragment& fragment : fragments) slices.push_back(fragment.header.firsts);
  return {slices, [fragments = std::move(fragments)](size_t slice, TwoPartSearch::RunMemory& /*memory*/,
                                                     const TwoPartBatchSink& take) {
            shard::readTwoPartRecords(fragments[slice], take);
          }};
}

}  // namespace counterpoint::report
