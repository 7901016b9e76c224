#include "report/run_summary.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <utility>

#include "assembly/three_part_assembly.h"
#include "assembly/two_part_store.h"
#include "parallel/ordered_listings.h"
#include "parallel/slice_plan.h"
#include "report/place_tags.h"
#include "report/table_rows.h"
#include "search/counterpoint_search.h"

namespace counterpoint::report {

namespace {

// The places of the three pairs of a three-part result in their two-part
// passages, in the order of ThreePartResult::pairLengths.
std::array<PlaceInPassage, 3> pairPlaces(const ThreePartCounterpoint& r, const HeldPairs& held, const PlaceTags& tags) {
  return {tags.placeOf(tagOf(held.outerGroup, held.outer, r.secondInterval)),
          tags.placeOf(tagOf(held.outerGroup, held.inner, r.thirdInterval)),
          tags.placeOf(tagOf(held.upperGroup, held.upper, r.thirdInterval - r.secondInterval + unisonCode))};
}

// How many results there are of each length, counted in a table by length
// as they come.
class LengthCounts {
 public:
  void add(int32_t length) {
    const size_t at = static_cast<size_t>(length);
    if (at >= counts_.size()) counts_.resize(at + 1, 0);
    ++counts_[at];
  }

  void add(const LengthCounts& other) {
    if (other.counts_.size() > counts_.size()) counts_.resize(other.counts_.size(), 0);
    for (size_t at = 0; at < other.counts_.size(); ++at) counts_[at] += other.counts_[at];
  }

  std::map<int32_t, uint64_t> byLength() const {
    std::map<int32_t, uint64_t> lengths;
    for (size_t at = 0; at < counts_.size(); ++at)
      if (counts_[at] != 0) lengths.emplace(static_cast<int32_t>(at), counts_[at]);
    return lengths;
  }

 private:
  std::vector<uint64_t> counts_;
};

// Tells progress, from any thread, how many first melodies of a stage are
// done and how many results the stage has found so far.
class StageProgress {
 public:
  StageProgress(ProgressLine& line, const char* stage, size_t melodyCount)
      : line_(line), stage_(stage), melodyCount_(melodyCount) {}

  void found(uint64_t results) { tell(0, results); }
  void sliceDone(FirstMelodyRange firsts) { tell(static_cast<size_t>(std::max(0, firsts.end - firsts.begin)), 0); }

 private:
  // The counts are added without waiting; a thread that finds another
  // drawing the line leaves the drawing to it.
  void tell(size_t melodies, uint64_t results) {
    if (!line_.shown()) return;
    melodiesDone_.fetch_add(melodies, std::memory_order_relaxed);
    results_.fetch_add(results, std::memory_order_relaxed);
    const std::unique_lock lock(drawing_, std::try_to_lock);
    if (!lock) return;
    line_.update([&] {
      return std::string(stage_) + ": melody " + std::to_string(melodiesDone_.load(std::memory_order_relaxed)) +
             " of " + std::to_string(melodyCount_) + ", " + std::to_string(results_.load(std::memory_order_relaxed)) +
             " results";
    });
  }

  std::mutex drawing_;
  ProgressLine& line_;
  const char* stage_;
  size_t melodyCount_;
  std::atomic<size_t> melodiesDone_ = 0;
  std::atomic<uint64_t> results_ = 0;
};

// What a slice of the run's two-part results makes beside its rows. Each
// first melody's pairs are held on their own, so that they grow no
// larger than one melody's and are handed to the summary as they are.
struct alignas(cacheLineBytes) TwoPartSlice {
  TwoPartSlice(FirstMelodyRange firsts, KeptTags kept)
      : store(firsts.begin, kept),
        firsts(firsts),
        melodyPairs(static_cast<size_t>(std::max(0, firsts.end - firsts.begin))) {}

  TwoPartStore store;
  uint64_t count = 0, passages = 0;
  FirstMelodyRange firsts;
  std::vector<std::vector<MelodyPairCell>> melodyPairs;  // by first melody from firsts.begin
  LengthCounts lengths;
};

// What a slice of the three-part results makes beside its rows.
struct alignas(cacheLineBytes) ThreePartSlice {
  uint64_t count = 0, passages = 0;
  LengthCounts lengths;
};

// What a thread works with on one slice of the two-part results after
// another.
struct alignas(cacheLineBytes) TwoPartWork {
  explicit TwoPartWork(const SliceRows<TwoPartRow>& gathering) : rows(gathering) {}

  TwoPartSearch::RunMemory search;
  PassageGroup<TwoPartCounterpoint, TwoPartKey, KeyHash> group;
  std::vector<TwoPartRow> pairRows;
  SliceRows<TwoPartRow> rows;
};

// The two-part results of one slice, as they come in listing order, their
// rows gathered at places from firstPlace on.
void summarizeTwoPart(const MelodyList& melodies, const PlaceTags& tags, TwoPartSlice& slice, TwoPartWork& work,
                      uint64_t firstPlace, const TwoPartSource& source, size_t index, StageProgress& progress) {
  auto& group = work.group;
  std::vector<TwoPartRow>& pairRows = work.pairRows;
  SliceRows<TwoPartRow>& rows = work.rows;
  MelodyPairCell* pair = nullptr;  // being counted
  const auto closePair = [&] {
    if (group.empty()) return;
    twoPartRows(group.passages(), pairRows);
    group.next();
    pair->passages = pairRows.size();
    slice.passages += pairRows.size();
    rows.addPair(pairRows);  // later starts are counted as they come
  };
  source.run(index, work.search, [&](std::span<const TwoPartCounterpoint> records) {
    for (const TwoPartCounterpoint& r : records) {
      slice.lengths.add(r.length);
      if (pair == nullptr || pair->firstMelody != r.firstMelody || pair->secondMelody != r.secondMelody) {
        closePair();
        std::vector<MelodyPairCell>& ofFirst =
            slice.melodyPairs[static_cast<size_t>(r.firstMelody - slice.firsts.begin)];
        ofFirst.push_back({r.firstMelody, r.secondMelody, 0, 0, r.length});
        pair = &ofFirst.back();
      }
      ++pair->count;
      pair->longest = std::max(pair->longest, r.length);
      const PlaceInPassage place = group.add(firstPlace + slice.count++, r.firstStart, passageKey(melodies, r), [&] {
        return std::pair{r, r.length};
      });
      slice.store.add(r, tags.tagOf(place));
    }
    progress.found(records.size());
  });
  closePair();
  slice.store.endRecords();
}

// The three-part results of one slice of first melodies, assembled from
// every two-part result, their rows gathered by `rows` at places from
// firstPlace on. Three-part passages go by first and second melody; a
// passage's later starts are counted only when it is kept.
void summarizeThreePart(const MelodyList& melodies, const PlaceTags& tags, const TwoPartStore& store,
                        FirstMelodyRange firsts, AssemblyMemory& memory, int threads, ThreePartSlice& slice,
                        SliceRows<ThreePartRow>& rows, uint64_t firstPlace, StageProgress& progress) {
  uint64_t told = 0;   // results told to progress
  uint64_t heads = 0;  // of the group's passages
  std::pair<int32_t, int32_t> groupMelodies{-1, -1};
  const auto closeGroup = [&] {
    progress.found(slice.count - std::exchange(told, slice.count));
    if (heads == 0) return;
    slice.passages += std::exchange(heads, 0);
    rows.closePair();
  };
  assembleThreePart(
      store, firsts, memory,
      [&](const ThreePartCounterpoint& r, const HeldPairs& held) {
        if (groupMelodies != std::pair{r.firstMelody, r.secondMelody}) {
          closeGroup();
          groupMelodies = {r.firstMelody, r.secondMelody};
        }
        // A result's passage lasts as long as its shortest pair; it heads
        // the passage unless a listed result stands before it on its
        // diagonals.
        const std::array<PlaceInPassage, 3> pairs = pairPlaces(r, held, tags);
        const int32_t shortest = std::min({pairs[0].length, pairs[1].length, pairs[2].length});
        const int32_t offset = std::min({pairs[0].offset, pairs[1].offset, pairs[2].offset});
        slice.lengths.add(shortest);
        const uint64_t at = firstPlace + slice.count++;
        if (offset > 0 && isLaterThreePartStart(melodies, r, offset)) return;
        ++heads;
        rows.addToPair(shortest, at, [&] {
          return ThreePartRow{{r, {pairs[0].length, pairs[1].length, pairs[2].length}}, shortest, at};
        });
      },
      GroupLookup::cheapest, threads);
  closeGroup();
}

// How many slices a stage is cut into on `threads` threads: one alone
// needs none.
size_t sliceCountFor(int threads) { return threads <= 1 ? 1 : slicesPerThread * static_cast<size_t>(threads); }

// Runs work(slice, thread) for every slice on `threads` threads.
void onThreads(size_t sliceCount, int threads, const std::function<void(size_t slice, size_t thread)>& work) {
  writeSlicesInOrder(sliceCount, threads, {},
                     [&](size_t slice, size_t thread, std::span<SliceListing>) { work(slice, thread); });
}

}  // namespace

TwoPartSource searchedTwoPart(const MelodyList& melodies, int32_t minLength, int threads) {
  auto search = std::make_shared<const TwoPartSearch>(melodies, minLength, threads);
  std::vector<FirstMelodyRange> slices = planSlices(searchWork(melodies, minLength), sliceCountFor(threads));
  return {slices, [search, slices](size_t slice, TwoPartSearch::RunMemory& memory, const TwoPartBatchSink& take) {
            search->run(slices[slice], take, memory);
          }};
}

RunSummary summarizeRun(const MelodyList& melodies, int32_t minLength, size_t top, const TwoPartSource& source,
                        int threads, ProgressLine& progress) {
  RunSummary summary;
  const PlaceTags tags(melodies);
  const size_t threadCount = static_cast<size_t>(std::max(1, threads));
  // Each thread gathers the rows of its slices and hands them to the
  // run's tables under this lock, now and then and once all are done.
  std::mutex tableLock;

  std::vector<TwoPartSlice> twoPartSlices;
  for (const FirstMelodyRange& firsts : source.slices) twoPartSlices.emplace_back(firsts, tags.kept());
  StageProgress searched(progress, "two-part search", melodies.size());
  PairRowTally twoPartTally;
  RunPlaces twoPartPlaces(source.slices.size());
  TableRows<TwoPartRow> twoPartTable(top);
  {
    std::vector<TwoPartWork> work;
    work.reserve(threadCount);
    for (size_t thread = 0; thread < threadCount; ++thread)
      work.emplace_back(SliceRows<TwoPartRow>(twoPartTable, tableLock, twoPartTally));
    onThreads(source.slices.size(), threads, [&](size_t index, size_t thread) {
      summarizeTwoPart(melodies, tags, twoPartSlices[index], work[thread], twoPartPlaces.first(index), source, index,
                       searched);
      searched.sliceDone(source.slices[index]);
    });
    for (TwoPartWork& thread : work) thread.rows.handOver();
  }
  TwoPartStore store(0, tags.kept());
  LengthCounts twoPartLengths;
  std::vector<uint64_t> sliceResults;
  summary.melodyPairs.resize(melodies.size());
  for (TwoPartSlice& slice : twoPartSlices) {
    store.takeOver(std::move(slice.store));
    twoPartLengths.add(slice.lengths);
    for (size_t k = 0; k < slice.melodyPairs.size(); ++k)
      summary.melodyPairs[static_cast<size_t>(slice.firsts.begin) + k] = std::move(slice.melodyPairs[k]);
    sliceResults.push_back(slice.count);
    summary.twoPartCount += slice.count;
    summary.twoPartPassages += slice.passages;
  }
  twoPartSlices.clear();
  store.finish();
  summary.twoPartLengths = twoPartLengths.byLength();
  twoPartPlaces.counted(sliceResults);
  summary.twoPartRows = twoPartTable.takeRows(twoPartPlaces);
  summary.twoPartKeptPerPair = twoPartTable.keptPerPair();

  const std::vector<FirstMelodyRange> assemblySlices = planSlices(assemblyWork(store), sliceCountFor(threads));
  std::vector<ThreePartSlice> threePartSlices(assemblySlices.size());
  StageProgress assembled(progress, "three-part assembly", melodies.size());
  PairRowTally threePartTally;
  RunPlaces threePartPlaces(assemblySlices.size());
  TableRows<ThreePartRow> threePartTable(top);
  {
    std::vector<AssemblyMemory> memories(threadCount);
    std::vector<SliceRows<ThreePartRow>> threadRows(threadCount, {threePartTable, tableLock, threePartTally});
    onThreads(assemblySlices.size(), threads, [&](size_t index, size_t thread) {
      summarizeThreePart(melodies, tags, store, assemblySlices[index], memories[thread], threads,
                         threePartSlices[index], threadRows[thread], threePartPlaces.first(index), assembled);
      assembled.sliceDone(assemblySlices[index]);
    });
    for (SliceRows<ThreePartRow>& thread : threadRows) thread.handOver();
  }
  LengthCounts threePartLengths;
  sliceResults.clear();
  for (const ThreePartSlice& slice : threePartSlices) {
    threePartLengths.add(slice.lengths);
    sliceResults.push_back(slice.count);
    summary.threePartCount += slice.count;
    summary.threePartPassages += slice.passages;
  }
  summary.threePartLengths = threePartLengths.byLength();
  threePartPlaces.counted(sliceResults);
  summary.threePartRows = threePartTable.takeRows(threePartPlaces);
  // Only the rows kept have their later starts counted.
  for (ThreePartRow& row : summary.threePartRows.rows) {
    row.starts = threePartStarts(melodies, row.head.record, row.length, minLength);
  }
  summary.threePartKeptPerPair = threePartTable.keptPerPair();
  return summary;
}

}  // namespace counterpoint::report
