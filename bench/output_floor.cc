// The output floor of a workload: the time the program's own listing code
// takes to format and write both listings of a run when every record is
// already in memory. Reads a workload (melody line, length line) from
// standard input, finds the records with the program's search and assembly
// untimed, a block at a time, and times only the writing of each block to
// standard output. Prints "CPU-SECONDS WALL-SECONDS" on standard error.
//
//   output_floor < WORKLOAD > /dev/null
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "assembly/three_part_assembly.h"
#include "assembly/two_part_store.h"
#include "bench/clocks.h"
#include "bench/workload_input.h"
#include "dialogue/console_output.h"
#include "dialogue/listing_line.h"
#include "search/counterpoint_search.h"

namespace {

using namespace counterpoint;

// Time spent inside the timed stretches only.
class Stopwatch {
 public:
  template <typename Work>
  void time(Work&& work) {
    const double cpu = bench::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID), wall = bench::wallSeconds();
    work();
    cpu_ += bench::cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu;
    wall_ += bench::wallSeconds() - wall;
  }
  double cpu() const { return cpu_; }
  double wall() const { return wall_; }

 private:
  double cpu_ = 0, wall_ = 0;
};

// Holds records as they are found and writes them to a listing line a
// block at a time, timed.
template <typename Record>
class TimedListing {
 public:
  TimedListing(ConsoleOutput& out, Stopwatch& stopwatch) : line_(out), stopwatch_(stopwatch) {
    block_.reserve(blockSize);
  }
  void add(const Record& record) {
    block_.push_back(record);
    if (block_.size() == blockSize) writeBlock();
  }
  void end() {
    writeBlock();
    stopwatch_.time([&] { line_.end(); });
  }

 private:
  static constexpr size_t blockSize = size_t{1} << 16;
  void writeBlock() {
    stopwatch_.time([&] {
      for (const Record& record : block_) line_.add(record);
    });
    block_.clear();
  }
  ListingLine line_;
  Stopwatch& stopwatch_;
  std::vector<Record> block_;
};

}  // namespace

int main() {
  const std::optional<bench::WorkloadInput> workload = bench::readWorkloadInput("output_floor");
  if (!workload) return 2;
  const MelodyList& melodies = workload->melodies;
  const int32_t minLength = workload->minLength;
  ConsoleOutput out(STDOUT_FILENO, false);
  Stopwatch stopwatch;
  TwoPartStore store;
  {
    TimedListing<TwoPartCounterpoint> listing(out, stopwatch);
    findTwoPartCounterpoints(melodies, minLength, [&](std::span<const TwoPartCounterpoint> records) {
      for (const TwoPartCounterpoint& record : records) {
        listing.add(record);
        store.add(record);
      }
    });
    listing.end();
  }
  store.finish();
  {
    TimedListing<ThreePartCounterpoint> listing(out, stopwatch);
    assembleThreePart(store, [&](const ThreePartCounterpoint& record) { listing.add(record); });
    listing.end();
  }
  stopwatch.time([&] { out.flush(); });
  std::fprintf(stderr, "%.6f %.6f\n", stopwatch.cpu(), stopwatch.wall());
  return 0;
}
