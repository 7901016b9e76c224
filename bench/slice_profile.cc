// The work of a run slice by slice, and the wall time it projects on N
// cores: reads a workload (melody line, length line) from standard input,
// runs the search and then the assembly as the threaded listings do
// (parallel/threaded_listings.cc), one first melody a slice on one worker
// thread, and times each slice by its thread's CPU clock; the text is
// formatted and passed on as in the program, and dropped. From the times
// per first melody it projects the program on N cores: the search's
// slices, then the assembly's, each phase cut as the program cuts it
// (slicesPerThread * N slices by expected work) and handed to N threads
// in order as each becomes free, with the work before, between and after
// the phases on one thread. The longest slice of a phase bounds it from
// below, however many cores there are.
//
//   slice_profile CORES... < WORKLOAD
//
// Prints one line of figures per number of cores (see main).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <queue>
#include <span>
#include <string>
#include <vector>

#include "assembly/three_part_assembly.h"
#include "assembly/two_part_store.h"
#include "bench/clocks.h"
#include "bench/workload_input.h"
#include "parallel/ordered_listings.h"
#include "parallel/slice_plan.h"
#include "search/counterpoint_search.h"

namespace {

using namespace counterpoint;

// Runs work(first melody, listing) for every first melody as a slice of
// its own on one worker thread, the text dropped; the seconds of each.
template <typename Work>
std::vector<double> secondsPerMelody(size_t melodyCount, Work&& work) {
  std::vector<double> seconds(melodyCount, 0);
  const TextSink drop = [](std::string_view) {};
  writeSlicesInOrder(melodyCount, 1, std::span(&drop, 1), [&](size_t melody, size_t, std::span<SliceListing> listings) {
    const double start = bench::cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    work(static_cast<int32_t>(melody), listings[0]);
    seconds[melody] = bench::cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - start;
  });
  return seconds;
}

struct Phase {
  double longest = 0;   // slice
  double makespan = 0;  // from the first slice's start to the last one's end
};

// The slices of the plan, with the seconds of their melodies, handed in
// order to whichever of the cores is free first.
Phase schedule(std::span<const int64_t> work, std::span<const double> seconds, size_t cores) {
  Phase phase;
  std::priority_queue<double, std::vector<double>, std::greater<>> freeAt;
  for (size_t c = 0; c < cores; ++c) freeAt.push(0);
  for (const FirstMelodyRange& slice : planSlices(work, slicesPerThread * cores)) {
    double time = 0;
    for (int32_t m = slice.begin; m < slice.end; ++m) time += seconds[static_cast<size_t>(m)];
    phase.longest = std::max(phase.longest, time);
    const double start = freeAt.top();
    freeAt.pop();
    freeAt.push(start + time);
    phase.makespan = std::max(phase.makespan, start + time);
  }
  return phase;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<size_t> coreCounts;
  for (int a = 1; a < argc; ++a) coreCounts.push_back(static_cast<size_t>(std::max(1, std::atoi(argv[a]))));
  if (coreCounts.empty()) coreCounts = {1, 2, 4, 8, 16, 32, 64};
  const double begin = bench::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
  const std::optional<bench::WorkloadInput> workload = bench::readWorkloadInput("slice_profile");
  if (!workload) return 2;
  const MelodyList& melodies = workload->melodies;
  const int32_t minLength = workload->minLength;
  const TwoPartSearch search(melodies, minLength);
  const double beforeSearch = bench::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);

  std::vector<TwoPartStore> held;
  for (size_t m = 0; m < melodies.size(); ++m) held.emplace_back(static_cast<int32_t>(m));
  const std::vector<double> searchSeconds =
      secondsPerMelody(melodies.size(), [&](int32_t melody, SliceListing& listing) {
        search.run({melody, melody + 1}, [&](std::span<const TwoPartCounterpoint> records) {
          for (const TwoPartCounterpoint& record : records) {
            listing.add(record);
            held[static_cast<size_t>(melody)].add(record);
          }
        });
      });
  const double afterSearch = bench::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
  TwoPartStore store;
  for (TwoPartStore& slice : held) store.takeOver(std::move(slice));
  store.finish();
  const std::vector<int64_t> assemblyPlan = assemblyWork(store);
  AssemblyMemory memory;
  const double beforeAssembly = bench::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
  const std::vector<double> assemblySeconds =
      secondsPerMelody(melodies.size(), [&](int32_t melody, SliceListing& listing) {
        assembleThreePart(store, {melody, melody + 1}, memory,
                          [&](const ThreePartCounterpoint& record) { listing.add(record); });
      });
  const double end = bench::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);

  // Before the search (reading, the search's plan), and between the
  // phases (joining the slices' results, planning the assembly).
  const double serial = (beforeSearch - begin) + (beforeAssembly - afterSearch);
  const std::vector<int64_t> searchPlan = searchWork(melodies, minLength);
  std::printf("# serial %.4f s, search %.4f s, assembly %.4f s (process CPU %.4f s)\n", serial,
              afterSearch - beforeSearch, end - beforeAssembly, end - begin);
  std::printf("# cores projected-wall longest-search-slice longest-assembly-slice\n");
  for (size_t cores : coreCounts) {
    const Phase searchPhase = schedule(searchPlan, searchSeconds, cores);
    const Phase assemblyPhase = schedule(assemblyPlan, assemblySeconds, cores);
    std::printf("%zu %.4f %.4f %.4f\n", cores, serial + searchPhase.makespan + assemblyPhase.makespan,
                searchPhase.longest, assemblyPhase.longest);
  }
  return 0;
}
