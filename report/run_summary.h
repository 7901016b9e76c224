// One run of the search and the three-part assembly, as counterpoint runs
// them, boiled down for the page: how many results of each kind and how
// many passages they make (passages.h), the longest passage and the counts
// of every pair of melodies, how many results of each length, the best
// passages of each kind and the best of each pair of melodies.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "core/first_melodies.h"
#include "core/types.h"
#include "report/best_records.h"
#include "report/progress_line.h"
#include "report/result_passages.h"
#include "search/counterpoint_search.h"

namespace counterpoint::report {

// The passages kept of each pair of melodies (the first two melodies of a
// three-part result), besides the best of the whole run, and the most
// rows the pairs' passages may add to a table in all: with many pairs,
// each keeps fewer.
inline constexpr size_t passagesKeptPerPair = 200;
inline constexpr size_t pairRowsPerTable = 20000;

// The two-part results of one ordered pair of melodies.
struct MelodyPairCell {
  int32_t firstMelody;
  int32_t secondMelody;
  uint64_t count;     // results
  uint64_t passages;  // rows they make
  int32_t longest;
};

// A three-part result with the lengths of its pairs of voices: first and
// second, first and third, second and third. It ranks by the shortest.
struct ThreePartResult {
  ThreePartCounterpoint record;
  std::array<int32_t, 3> pairLengths;
};
using ThreePartRow = Passage<ThreePartResult>;

// A table's rows, each once: the best of the run, best first, then the
// best of each pair of melodies that are not among them, best first.
template <typename Row>
struct KeptRows {
  std::vector<Row> rows;
  size_t inTop = 0;  // the first rows, the run's best
};

struct RunSummary {
  uint64_t twoPartCount = 0;
  uint64_t threePartCount = 0;
  uint64_t twoPartPassages = 0;
  uint64_t threePartPassages = 0;
  // By first melody, its pairs with results only, by second melody.
  std::vector<std::vector<MelodyPairCell>> melodyPairs;
  std::map<int32_t, uint64_t> twoPartLengths;    // length -> results
  std::map<int32_t, uint64_t> threePartLengths;  // shortest pair length -> results
  KeptRows<TwoPartRow> twoPartRows;
  KeptRows<ThreePartRow> threePartRows;
  // Passages kept of each pair, as many as pairRowsPerTable allowed.
  size_t twoPartKeptPerPair = passagesKeptPerPair;
  size_t threePartKeptPerPair = passagesKeptPerPair;
};

// Where a run's two-part results come from: slices of first melodies,
// contiguous and in order, whose results run(slice, memory, take) hands
// over in listing order, slice being an index into slices, on whichever
// thread asks with the working memory of that thread's searches.
struct TwoPartSource {
  std::vector<FirstMelodyRange> slices;
  std::function<void(size_t slice, TwoPartSearch::RunMemory& memory, const TwoPartBatchSink& take)> run;
};

// The search itself, on `threads` threads at once.
TwoPartSource searchedTwoPart(const MelodyList& melodies, int32_t minLength, int threads);

// The run: the two-part results of source, then the assembly, each slice
// by slice on `threads` threads, telling progress how far each has come by
// first melody. The summary is the same whatever the threads and slices.
// Memory grows with the two-part results the assembly holds, with top and
// with the passages kept per pair, not with the results listed.
RunSummary summarizeRun(const MelodyList& melodies, int32_t minLength, size_t top, const TwoPartSource& source,
                        int threads, ProgressLine& progress);

}  // namespace counterpoint::report
