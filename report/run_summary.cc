#include "report/run_summary.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "assembly/three_part_assembly.h"
#include "assembly/two_part_store.h"
#include "parallel/ordered_listings.h"
#include "parallel/slice_plan.h"
#include "search/counterpoint_search.h"

namespace counterpoint::report {

namespace {

// Slices made on different threads at once, and each thread's table, lie
// on cache lines of their own, so that one thread's writes never make
// another's reads miss.
constexpr size_t ownLine = std::hardware_destructive_interference_size;

// What the report tags each two-part result with in the store: its
// length and its offset in its passage, read back for the three pairs of
// a three-part result.
uint64_t tagOf(const PlaceInPassage& place) {
  return (uint64_t{static_cast<uint32_t>(place.length)} << 32) | static_cast<uint32_t>(place.offset);
}

PlaceInPassage placeOf(uint64_t tag) {
  return {static_cast<int32_t>(tag >> 32), static_cast<int32_t>(tag & 0xffffffffu)};
}

// The places of the three pairs of a three-part result in their two-part
// passages, in the order of ThreePartResult::pairLengths.
std::array<PlaceInPassage, 3> pairPlaces(const ThreePartCounterpoint& r, const HeldPairs& held) {
  return {placeOf(tagOf(held.outerGroup, held.outer, r.secondInterval)),
          placeOf(tagOf(held.outerGroup, held.inner, r.thirdInterval)),
          placeOf(tagOf(held.upperGroup, held.upper, r.thirdInterval - r.secondInterval + unisonCode))};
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

// A row's place in the run (its position in the listing, once the run is
// over) and the length that ranks it.
uint64_t positionOf(const TwoPartRow& row) { return row.position; }
uint64_t positionOf(const ThreePartRow& row) { return row.position; }
int32_t rankOf(const TwoPartRow& row) { return row.rank(); }
int32_t rankOf(const ThreePartRow& row) { return row.length; }

// A result's place in the run while its slices are under way, in any
// order: its slice in the high bits and its place in the slice below, so
// that places order results as the listing does. Once every slice is
// counted, a place becomes the result's position in the listing.
class RunPlaces {
 public:
  explicit RunPlaces(size_t slices) : shift_(64 - std::bit_width(slices - 1)) {}

  // The place of the slice's first result; the next ones follow on.
  uint64_t first(size_t slice) const { return slice == 0 ? 0 : uint64_t{slice} << shift_; }

  // Tells how many results each slice has, once all are counted.
  void counted(std::span<const uint64_t> sliceResults) {
    bases_.assign(1, 0);
    for (size_t s = 0; s + 1 < sliceResults.size(); ++s) bases_.push_back(bases_.back() + sliceResults[s]);
  }

  uint64_t position(uint64_t place) const {
    if (shift_ == 64) return place;
    return bases_[static_cast<size_t>(place >> shift_)] + (place & ((uint64_t{1} << shift_) - 1));
  }

 private:
  int shift_;
  std::vector<uint64_t> bases_;
};

// The numbers of rows a pair may keep: passagesKeptPerPair, halved until
// none.
constexpr size_t keptPerPairLevels = [] {
  size_t levels = 1;
  for (size_t kept = passagesKeptPerPair; kept > 0; kept /= 2) ++levels;
  return levels;
}();

// The pairs that the slices of a run, on every thread, have closed so far:
// for each number of rows a pair may keep, how many rows they would keep
// in all. The run's table ends keeping of each pair the most rows at which
// all its pairs fit in pairRowsPerTable. The pairs so far are some of
// them, so that is never more than the most at which they fit, and a slice
// need keep no more of a pair. A slice counts its pairs on its own and
// adds them to the run's now and then, so that threads seldom write the
// same counts.
class PairRowTally {
 public:
  // The pairs of one slice not yet added to the run's.
  class SliceCounts {
   public:
    void addPair(size_t rows, PairRowTally& tally) {
      size_t kept = passagesKeptPerPair;
      for (size_t& total : totals_) {
        total += std::min(rows, kept);
        kept /= 2;
      }
      if (++pairs_ == pairsAddedAtOnce) addTo(tally);
    }

    void addTo(PairRowTally& tally) {
      for (size_t level = 0; level < keptPerPairLevels; ++level)
        tally.totals_[level].fetch_add(std::exchange(totals_[level], 0), std::memory_order_relaxed);
      pairs_ = 0;
    }

    // The most rows a pair may keep as far as the run's pairs so far and
    // these tell.
    size_t keptPerPair(const PairRowTally& tally) const {
      size_t kept = passagesKeptPerPair;
      for (size_t level = 0; level < keptPerPairLevels; ++level) {
        if (tally.totals_[level].load(std::memory_order_relaxed) + totals_[level] <= pairRowsPerTable) return kept;
        kept /= 2;
      }
      return 0;
    }

   private:
    static constexpr size_t pairsAddedAtOnce = 64;
    std::array<size_t, keptPerPairLevels> totals_{};
    size_t pairs_ = 0;
  };

 private:
  std::array<std::atomic<size_t>, keptPerPairLevels> totals_{};
};

// The rows of one table: the best `top` of the run and the best of each
// pair of melodies, as many of each pair as pairRowsPerTable allows. That
// number only falls as pairs come, so the rows beyond it are let go at
// once. A slice of the run keeps its rows in a table of its own, its
// positions counted from its first result; the run's table takes them
// over slice after slice, and holds what one table given every pair would.
template <typename Row>
class alignas(ownLine) TableRows {
 public:
  explicit TableRows(size_t top) : best_(top) {}

  // The rows of one pair, in listing order; tally counts the pair among
  // those of the run.
  void addPair(std::span<const Row> rows, PairRowTally& tally) {
    for (const Row& row : rows) best_.add(row, rankOf(row), positionOf(row));
    pairCounts_.addPair(rows.size(), tally);
    keepPerPair(pairCounts_.keptPerPair(tally));
    keepOfPair(rows);
  }

  // The next row of the pair being gathered, in listing order; closePair
  // ends the pair. Only as many rows are held as the pair may keep, and
  // as many again.
  void addToPair(const Row& row) {
    const int32_t rank = rankOf(row);
    best_.add(row, rank, positionOf(row));
    ++pendingCount_;
    if (pendingFloor_ && rank <= *pendingFloor_) return;  // ranks after the pair's best so far
    pending_.push_back(row);
    if (pending_.size() >= 2 * keptPerPair_ + pendingSlack) keepBestPending();
  }

  void closePair(PairRowTally& tally) {
    pairCounts_.addPair(std::exchange(pendingCount_, 0), tally);
    keepPerPair(pairCounts_.keptPerPair(tally));
    if (!pending_.empty()) keepOfPair(pending_);
    pending_.clear();
    pendingFloor_.reset();
  }

  // Adds the pairs this slice's table has counted to the run's tally.
  void endSlice(PairRowTally& tally) { pairCounts_.addTo(tally); }

  // Takes over the rows of a slice of the run, in any order, and leaves
  // the slice's table empty to be used again. The rows a pair keeps depend
  // only on how many each keeps in the end, which is at most what any
  // slice kept of its own.
  void takeOver(TableRows& slice) {
    if (pairBegins_.empty() && best_.seen() == 0) {
      std::swap(*this, slice);  // the first slice, as it stands
      return;
    }
    // The best of the run are the same whatever order they are offered in.
    for (const Ranked<Row>& row : slice.best_.take()) best_.add(row.row, row.rank, row.position);
    keepPerPair(std::min(keptPerPair_, slice.keptPerPair_));
    for (size_t p = 0; p < slice.pairBegins_.size(); ++p) {
      const size_t begin = slice.pairBegins_[p];
      const size_t end = p + 1 < slice.pairBegins_.size() ? slice.pairBegins_[p + 1] : slice.pairRows_.size();
      pairBegins_.push_back(pairRows_.size());
      pairRows_.insert(pairRows_.end(), slice.pairRows_.begin() + static_cast<ptrdiff_t>(begin),
                       slice.pairRows_.begin() + static_cast<ptrdiff_t>(std::min(end, begin + keptPerPair_)));
      while (keptPerPair_ > 0 && pairRows_.size() > pairRowsPerTable) keepPerPair(keptPerPair_ / 2);
    }
    slice.pairRows_.clear();
    slice.pairBegins_.clear();
    // The slice's next rows need not pass the run's floor to be left out.
    if (const auto& floor = best_.floor()) slice.best_.raiseFloor(*floor);
  }

  // The run's best and the rows kept of each pair, each once, best first,
  // their places made positions in the listing; the table keeps none
  // after.
  std::vector<KeptRow<Row>> takeRows(const RunPlaces& places) {
    // Every row by its rank and place in the run, sorted as small
    // entries; a row among the best of the run that is also among the
    // best of its pair comes twice, the first time as among the best.
    struct Candidate {
      int32_t rank;
      bool inTop;
      uint64_t place;
      Row* row;
    };
    std::vector<Ranked<Row>> best = best_.take();
    std::vector<Candidate> candidates;
    candidates.reserve(best.size() + pairRows_.size());
    for (Ranked<Row>& row : best) candidates.push_back({row.rank, true, row.position, &row.row});
    for (Row& row : pairRows_) candidates.push_back({rankOf(row), false, positionOf(row), &row});
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
      return a.place != b.place ? ranksBefore(a.rank, a.place, b.rank, b.place) : a.inTop > b.inTop;
    });
    std::vector<KeptRow<Row>> rows;
    rows.reserve(candidates.size());
    for (size_t c = 0; c < candidates.size(); ++c)
      if (c == 0 || candidates[c].place != candidates[c - 1].place) {
        rows.push_back({std::move(*candidates[c].row), candidates[c].inTop});
        rows.back().row.position = places.position(candidates[c].place);
      }
    pairRows_.clear();
    pairBegins_.clear();
    return rows;
  }

  // How many rows of each pair are kept.
  size_t keptPerPair() const { return keptPerPair_; }

 private:
  // Rows held of the pair being gathered beyond twice what it may keep,
  // so that they are sorted out in batches.
  static constexpr size_t pendingSlack = 256;

  // A row of a pair by its rank and its place among the pair's rows, in
  // listing order: of equal ranks the earlier first.
  struct Entry {
    int32_t rank;
    size_t row;
  };
  static bool entryBefore(const Entry& a, const Entry& b) { return ranksBefore(a.rank, a.row, b.rank, b.row); }

  // The best `count` of the rows as small entries in entries_, in no order.
  void bestEntries(std::span<const Row> rows, size_t count) {
    entries_.resize(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) entries_[r] = {rankOf(rows[r]), r};
    const auto kept = entries_.begin() + static_cast<ptrdiff_t>(std::min(entries_.size(), count));
    std::nth_element(entries_.begin(), kept, entries_.end(), entryBefore);
    entries_.erase(kept, entries_.end());
  }

  // The pair's rows, in listing order, their best kept as the run's table
  // keeps them (the run's best have been offered them).
  void keepOfPair(std::span<const Row> rows) {
    if (keptPerPair_ == 0) return;
    bestEntries(rows, keptPerPair_);
    std::sort(entries_.begin(), entries_.end(), entryBefore);
    pairBegins_.push_back(pairRows_.size());
    for (const Entry& entry : entries_) pairRows_.push_back(rows[entry.row]);
    while (keptPerPair_ > 0 && pairRows_.size() > pairRowsPerTable) keepPerPair(keptPerPair_ / 2);
  }

  // Lets go of the pending rows beyond the pair's best keptPerPair_: that
  // number only falls, so they could never be kept. The rest stay in
  // listing order.
  void keepBestPending() {
    bestEntries(pending_, keptPerPair_);
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.row < b.row; });
    size_t to = 0;
    for (const Entry& entry : entries_) {
      if (entry.row != to) pending_[to] = std::move(pending_[entry.row]);
      ++to;
    }
    pending_.erase(pending_.begin() + static_cast<ptrdiff_t>(to), pending_.end());
    // A later row ranks after an earlier one of its rank.
    if (!entries_.empty() && entries_.size() == keptPerPair_)
      pendingFloor_ = std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
                        return a.rank < b.rank;
                      })->rank;
  }

  // Keeps at most `kept` rows of each pair, each pair's best.
  void keepPerPair(size_t kept) {
    if (kept >= keptPerPair_) return;
    keptPerPair_ = kept;
    size_t to = 0;
    for (size_t p = 0; p < pairBegins_.size(); ++p) {
      const size_t begin = pairBegins_[p];
      const size_t end = p + 1 < pairBegins_.size() ? pairBegins_[p + 1] : pairRows_.size();
      pairBegins_[p] = to;
      for (size_t r = begin; r < std::min(end, begin + keptPerPair_); ++r) pairRows_[to++] = std::move(pairRows_[r]);
    }
    pairRows_.erase(pairRows_.begin() + static_cast<ptrdiff_t>(to), pairRows_.end());
  }

  BestRecords<Row> best_;
  size_t keptPerPair_ = passagesKeptPerPair;
  std::vector<Row> pairRows_;             // each pair's best, best first, pair after pair
  std::vector<size_t> pairBegins_;        // where each pair's rows begin
  std::vector<Row> pending_;              // the pair being gathered, in listing order
  size_t pendingCount_ = 0;               // rows of the pair being gathered, held or not
  std::optional<int32_t> pendingFloor_;   // the rank a later row of the pair must pass to be kept
  std::vector<Entry> entries_;            // the pair's best, as bestEntries finds them
  PairRowTally::SliceCounts pairCounts_;  // the pairs gathered here, not yet in the run's tally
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

// What a slice of the run's two-part results makes beside its rows.
struct alignas(ownLine) TwoPartSlice {
  explicit TwoPartSlice(int32_t firstMelodyFrom) : store(firstMelodyFrom, KeptTags::all) {}

  TwoPartStore store;
  uint64_t count = 0, passages = 0;
  std::vector<MelodyPairCell> melodyPairs;
  LengthCounts lengths;
};

// What a slice of the three-part results makes beside its rows.
struct alignas(ownLine) ThreePartSlice {
  uint64_t count = 0, passages = 0;
  LengthCounts lengths;
};

// The two-part results of one slice, as they come in listing order, their
// rows into `rows` at places from firstPlace on.
void summarizeTwoPart(const MelodyList& melodies, TwoPartSlice& slice, TableRows<TwoPartRow>& rows, uint64_t firstPlace,
                      const TwoPartSource& source, size_t index, TwoPartSearch::RunMemory& memory, PairRowTally& tally,
                      StageProgress& progress) {
  PassageGroup<TwoPartCounterpoint, TwoPartKey, KeyHash> group;
  std::vector<TwoPartRow> pairRows;
  const auto closePair = [&] {
    if (group.empty()) return;
    twoPartRows(group.passages(), pairRows);
    group.next();
    slice.melodyPairs.back().passages = pairRows.size();
    slice.passages += pairRows.size();
    rows.addPair(pairRows, tally);  // later starts are counted as they come
  };
  source.run(index, memory, [&](std::span<const TwoPartCounterpoint> records) {
    for (const TwoPartCounterpoint& r : records) {
      slice.lengths.add(r.length);
      if (slice.melodyPairs.empty() || slice.melodyPairs.back().firstMelody != r.firstMelody ||
          slice.melodyPairs.back().secondMelody != r.secondMelody) {
        closePair();
        slice.melodyPairs.push_back({r.firstMelody, r.secondMelody, 0, 0, r.length});
      }
      MelodyPairCell& cell = slice.melodyPairs.back();
      ++cell.count;
      cell.longest = std::max(cell.longest, r.length);
      const PlaceInPassage place = group.add(firstPlace + slice.count++, r.firstStart, passageKey(melodies, r), [&] {
        return std::pair{r, r.length};
      });
      slice.store.add(r, tagOf(place));
    }
    progress.found(records.size());
  });
  closePair();
  rows.endSlice(tally);
  slice.store.endRecords();
}

// The three-part results of one slice of first melodies, assembled from
// every two-part result, their rows into `rows` at places from firstPlace
// on. Three-part passages go by first and second melody; a passage's later
// starts are counted only when it is kept.
void summarizeThreePart(const MelodyList& melodies, const TwoPartStore& store, FirstMelodyRange firsts,
                        AssemblyMemory& memory, int threads, ThreePartSlice& slice, TableRows<ThreePartRow>& rows,
                        uint64_t firstPlace, PairRowTally& tally, StageProgress& progress) {
  uint64_t told = 0;   // results told to progress
  uint64_t heads = 0;  // of the group's passages
  std::pair<int32_t, int32_t> groupMelodies{-1, -1};
  const auto closeGroup = [&] {
    progress.found(slice.count - std::exchange(told, slice.count));
    if (heads == 0) return;
    slice.passages += std::exchange(heads, 0);
    rows.closePair(tally);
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
        const std::array<PlaceInPassage, 3> pairs = pairPlaces(r, held);
        const int32_t shortest = std::min({pairs[0].length, pairs[1].length, pairs[2].length});
        const int32_t offset = std::min({pairs[0].offset, pairs[1].offset, pairs[2].offset});
        slice.lengths.add(shortest);
        const uint64_t at = firstPlace + slice.count++;
        if (offset > 0 && isLaterThreePartStart(melodies, r, offset)) return;
        ++heads;
        rows.addToPair({{r, {pairs[0].length, pairs[1].length, pairs[2].length}}, at, shortest});
      },
      GroupLookup::cheapest, threads);
  closeGroup();
  rows.endSlice(tally);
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
  const size_t threadCount = static_cast<size_t>(std::max(1, threads));
  // Each slice's rows go to its thread's table, which the run's table
  // takes over as the slice ends.
  std::mutex takingOver;

  std::vector<TwoPartSlice> twoPartSlices;
  for (const FirstMelodyRange& firsts : source.slices) twoPartSlices.emplace_back(firsts.begin);
  StageProgress searched(progress, "two-part search", melodies.size());
  PairRowTally twoPartTally;
  RunPlaces twoPartPlaces(source.slices.size());
  TableRows<TwoPartRow> twoPartRows(top);
  {
    std::vector<TwoPartSearch::RunMemory> searchMemories(threadCount);
    std::vector<TableRows<TwoPartRow>> threadRows(threadCount, TableRows<TwoPartRow>(top));
    onThreads(source.slices.size(), threads, [&](size_t index, size_t thread) {
      summarizeTwoPart(melodies, twoPartSlices[index], threadRows[thread], twoPartPlaces.first(index), source, index,
                       searchMemories[thread], twoPartTally, searched);
      {
        const std::lock_guard lock(takingOver);
        twoPartRows.takeOver(threadRows[thread]);
      }
      searched.sliceDone(source.slices[index]);
    });
  }
  TwoPartStore store(0, KeptTags::all);
  LengthCounts twoPartLengths;
  std::vector<uint64_t> sliceResults;
  for (TwoPartSlice& slice : twoPartSlices) {
    store.takeOver(std::move(slice.store));
    twoPartLengths.add(slice.lengths);
    summary.melodyPairs.insert(summary.melodyPairs.end(), slice.melodyPairs.begin(), slice.melodyPairs.end());
    sliceResults.push_back(slice.count);
    summary.twoPartCount += slice.count;
    summary.twoPartPassages += slice.passages;
  }
  twoPartSlices.clear();
  store.finish();
  summary.twoPartLengths = twoPartLengths.byLength();
  twoPartPlaces.counted(sliceResults);
  summary.twoPartRows = twoPartRows.takeRows(twoPartPlaces);
  summary.twoPartKeptPerPair = twoPartRows.keptPerPair();

  const std::vector<FirstMelodyRange> assemblySlices = planSlices(assemblyWork(store), sliceCountFor(threads));
  std::vector<ThreePartSlice> threePartSlices(assemblySlices.size());
  StageProgress assembled(progress, "three-part assembly", melodies.size());
  PairRowTally threePartTally;
  RunPlaces threePartPlaces(assemblySlices.size());
  TableRows<ThreePartRow> threePartRows(top);
  {
    std::vector<AssemblyMemory> memories(threadCount);
    std::vector<TableRows<ThreePartRow>> threadRows(threadCount, TableRows<ThreePartRow>(top));
    onThreads(assemblySlices.size(), threads, [&](size_t index, size_t thread) {
      summarizeThreePart(melodies, store, assemblySlices[index], memories[thread], threads, threePartSlices[index],
                         threadRows[thread], threePartPlaces.first(index), threePartTally, assembled);
      {
        const std::lock_guard lock(takingOver);
        threePartRows.takeOver(threadRows[thread]);
      }
      assembled.sliceDone(assemblySlices[index]);
    });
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
  summary.threePartRows = threePartRows.takeRows(threePartPlaces);
  // Only the rows kept have their later starts counted.
  for (KeptRow<ThreePartRow>& kept : summary.threePartRows) {
    ThreePartRow& row = kept.row;
    row.starts = threePartStarts(melodies, row.head.record, row.length, minLength);
  }
  summary.threePartKeptPerPair = threePartRows.keptPerPair();
  return summary;
}

}  // namespace counterpoint::report
