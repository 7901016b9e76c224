// The planning of the whole search: which melodies take part, which pairs
// of them the start table answers and which are searched on their own, and
// the order in which the records leave.
//
// Each ordered pair of melodies is searched by a PairSearch (pair_search.h):
// sweeps along the diagonals rule start pairs out, walks along them measure
// the rest. For minimum lengths from 2 to 64 the melodies of narrow range
// are filtered all together instead: a table of all their second-voice
// starts (start_table.h) answers each first-voice start against 256 of
// them at once, every start interval together, and what it lets through
// reaches the minimum length for certain. A pair of melodies with nothing
// let through costs nothing more; the rest is measured from the minimum
// length on.
#include "search/counterpoint_search.h"

#include <algorithm>
#include <span>
#include <vector>

#include "search/pair_search.h"
#include "search/record_batches.h"
#include "search/start_table.h"
#include "search/table_survivors.h"
#include "search/voice_pair.h"

namespace counterpoint {

namespace {

// The most bytes the start table of a search takes.
constexpr size_t largestStartTable = size_t{64} << 20;

// Where the parts of a table of the melodies of tableMelodies end (indices
// into tableMelodies): a table larger than tableBytes is laid out in parts,
// each of at least one melody.
std::vector<size_t> tablePartEnds(const MelodyList& melodies, std::span<const int32_t> tableMelodies,
                                  const StartTable::Layout& layout, size_t tableBytes) {
  std::vector<size_t> partEnds;
  size_t starts = 0;
  for (size_t i = 0; i < tableMelodies.size(); ++i) {
    const size_t melodyStarts = melodies[tableMelodies[i]].size() - static_cast<size_t>(layout.span);
    if (starts > 0 && layout.bytesFor(starts + melodyStarts) > tableBytes) {
      partEnds.push_back(i);
      starts = 0;
    }
    starts += melodyStarts;
  }
  partEnds.push_back(tableMelodies.size());
  return partEnds;
}

}  // namespace

// What every run of a search shares: which melodies take part, which of
// them the start table lays out, and the table itself where it is built in
// one part.
struct TwoPartSearch::Plan {
  // A table larger than tableBytes is laid out in parts of at most
  // partBytes, which each run builds in turn for every group of first
  // melodies.
  Plan(const MelodyList& melodies, int32_t minLength, size_t tableBytes, size_t partBytes);

  void run(FirstMelodyRange firsts, const TwoPartBatchSink& take, RunMemory::Parts& memory) const;

  const MelodyList& melodies;
  const int32_t minLength;
  std::vector<int32_t> searched;
  std::vector<std::vector<int32_t>> steps;
  std::vector<SteppedMelody> voices;
  std::vector<char> inTable;
  std::vector<int32_t> tableMelodies;
  StartTable::Layout layout{};
  std::vector<size_t> partEnds;  // into tableMelodies
  StartTable wholeTable;         // when in one part
};

TwoPartSearch::Plan::Plan(const MelodyList& melodies, int32_t minLength, size_t tableBytes, size_t partBytes)
    : melodies(melodies), minLength(minLength), steps(melodies.size()), voices(melodies.size()) {
  // Only melodies with at least one start position take part, so a long
  // list of melodies shorter than minLength costs no pairing at all.
  for (std::size_t m = 0; m < melodies.size(); ++m)
    if (lastStartPosition(melodies[m].size(), minLength) >= 0) searched.push_back(static_cast<int32_t>(m));
  for (int32_t m : searched) {
    steps[m] = wrappedSteps(melodies[m]);
    voices[m] = {melodies[m], steps[m]};
  }

  // Minimum lengths the table holds: a table of all melodies of narrow range finds
  // the start pairs to measure for a group of first melodies at a time;
  // every other pair is searched on its own.
  const bool tableLengths = minLength >= 2 && minLength - 1 <= longestTableSpan;
  inTable.assign(melodies.size(), 0);
  for (int32_t m : searched) {
    if (!tableLengths || !suitsStartTable(melodies[m])) continue;
    inTable[m] = 1;
    tableMelodies.push_back(m);
  }
  // A table larger than tableBytes is laid out in parts, each built again
  // for every group of first melodies; groups grow to match.
  if (!tableMelodies.empty()) {
    layout = StartTable::layoutFor(voices, tableMelodies, minLength);
    partEnds = tablePartEnds(melodies, tableMelodies, layout, tableBytes);
    if (partEnds.size() > 1) partEnds = tablePartEnds(melodies, tableMelodies, layout, partBytes);
  }
  if (partEnds.size() == 1) wholeTable.build(voices, tableMelodies, layout);
}

struct TwoPartSearch::RunMemory::Parts {
  StartTable partTable;
  TableSurvivors survivors;
  PairSearch search;
};

TwoPartSearch::RunMemory::RunMemory() : parts_(std::make_unique<Parts>()) {}
TwoPartSearch::RunMemory::~RunMemory() = default;
TwoPartSearch::RunMemory::RunMemory(RunMemory&&) noexcept = default;
TwoPartSearch::RunMemory& TwoPartSearch::RunMemory::operator=(RunMemory&&) noexcept = default;

void TwoPartSearch::Plan::run(FirstMelodyRange firsts, const TwoPartBatchSink& take, RunMemory::Parts& memory) const {
  // The first melodies are those of firsts that take part; the second
  // melodies, all that do.
  const auto searchedFrom = [&](int32_t melody) {
    return static_cast<size_t>(std::lower_bound(searched.begin(), searched.end(), melody) - searched.begin());
  };
  const size_t searchedBegin = searchedFrom(firsts.begin);
  const size_t searchedEnd = std::max(searchedBegin, searchedFrom(firsts.end));
  StartTable& partTable = memory.partTable;
  const StartTable& table = partEnds.size() == 1 ? wholeTable : partTable;
  TableSurvivors& survivors = memory.survivors;
  // About this many first starts a group: a block of the table serves them
  // all before the next block is read.
  const int64_t firstStartsPerGroup = 512 * static_cast<int64_t>(std::max<size_t>(1, partEnds.size()));

  PairSearch& search = memory.search;
  RecordBatches batches(take);
  for (size_t groupBegin = searchedBegin, groupEnd; groupBegin < searchedEnd; groupBegin = groupEnd) {
    std::vector<int32_t> group;
    int64_t firstStarts = 0;
    for (groupEnd = groupBegin; groupEnd < searchedEnd && firstStarts < firstStartsPerGroup; ++groupEnd) {
      const int32_t m = searched[groupEnd];
      firstStarts += 1 + lastStartPosition(melodies[m].size(), minLength);
      if (inTable[m]) group.push_back(m);
    }
    survivors.clear(melodies.size());
    if (!group.empty())
      for (size_t part = 0; part < partEnds.size(); ++part) {
        if (partEnds.size() > 1) {
          const size_t begin = part == 0 ? 0 : partEnds[part - 1];
          partTable.build(voices, std::span<const int32_t>(tableMelodies).subspan(begin, partEnds[part] - begin),
                          layout);
        }
        survivors.collect(table, voices, group);
      }
    size_t k = 0;
    for (size_t g = groupBegin; g < groupEnd; ++g) {
      const int32_t firstMelody = searched[g];
      for (int32_t secondMelody : searched) {
        const VoicePair pair{voices[firstMelody], voices[secondMelody]};
        const PairRecords out{batches, firstMelody, secondMelody};
        if (inTable[firstMelody] && inTable[secondMelody])
          search.runMarked(pair, minLength, survivors.of(k, secondMelody), out);
        else
          search.run(pair, minLength, firstMelody == secondMelody, out);
      }
      k += inTable[firstMelody];
    }
  }
  batches.handOver();
}

TwoPartSearch::TwoPartSearch(const MelodyList& melodies, int32_t minLength, size_t tableBytes, size_t partBytes)
    : plan_(std::make_unique<const Plan>(melodies, minLength, tableBytes, partBytes)) {}

TwoPartSearch::TwoPartSearch(const MelodyList& melodies, int32_t minLength, int concurrentRuns)
    : TwoPartSearch(melodies, minLength, largestStartTable,
                    largestStartTable / static_cast<size_t>(std::max(1, concurrentRuns))) {}

TwoPartSearch::~TwoPartSearch() = default;

void TwoPartSearch::run(FirstMelodyRange firsts, const TwoPartBatchSink& take) const {
  RunMemory memory;
  run(firsts, take, memory);
}

void TwoPartSearch::run(FirstMelodyRange firsts, const TwoPartBatchSink& take, RunMemory& memory) const {
  plan_->run(firsts, take, *memory.parts_);
}

void findTwoPartCounterpointsWithin(const MelodyList& melodies, int32_t minLength, size_t tableBytes,
                                    const TwoPartBatchSink& take) {
  TwoPartSearch(melodies, minLength, tableBytes, tableBytes).run({0, static_cast<int32_t>(melodies.size())}, take);
}

void findTwoPartCounterpoints(const MelodyList& melodies, int32_t minLength, const TwoPartBatchSink& take) {
  TwoPartSearch(melodies, minLength).run({0, static_cast<int32_t>(melodies.size())}, take);
}

}  // namespace counterpoint
