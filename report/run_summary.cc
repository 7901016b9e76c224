#include "report/run_summary.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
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

// A row's place in its listing and the length that ranks it.
uint64_t positionOf(const TwoPartRow& row) { return row.passage.position; }
uint64_t positionOf(const ThreePartRow& row) { return row.position; }
void movePosition(TwoPartRow& row, uint64_t by) { row.passage.position += by; }
void movePosition(ThreePartRow& row, uint64_t by) { row.position += by; }
int32_t rankOf(const TwoPartRow& row) { return row.rank(); }
int32_t rankOf(const ThreePartRow& row) { return row.length; }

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
// need keep no more of a pair.
class PairRowTally {
 public:
  void addPair(size_t rows) {
    size_t kept = passagesKeptPerPair;
    for (std::atomic<size_t>& total : totals_) {
      total.fetch_add(std::min(rows, kept), std::memory_order_relaxed);
      kept /= 2;
    }
  }

  size_t keptPerPair() const {
    size_t kept = passagesKeptPerPair;
    for (const std::atomic<size_t>& total : totals_) {
      if (total.load(std::memory_order_relaxed) <= pairRowsPerTable) return kept;
      kept /= 2;
    }
    return 0;
  }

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
class TableRows {
 public:
  explicit TableRows(size_t top) : best_(top) {}

  // The rows of one pair, in listing order; tally counts the pair among
  // those of the run.
  void addPair(std::vector<Row> rows, PairRowTally& tally) {
    for (const Row& row : rows) best_.add(row, rankOf(row), positionOf(row));
    tally.addPair(rows.size());
    keepPerPair(tally.keptPerPair());
    keepOfPair(std::move(rows));
  }

  // The next row of the pair being gathered, in listing order; closePair
  // ends the pair. Only as many rows are held as the pair may keep, and
  // as many again.
  void addToPair(Row row) {
    const int32_t rank = rankOf(row);
    best_.add(row, rank, positionOf(row));
    ++pendingCount_;
    if (pendingFloor_ && rank <= *pendingFloor_) return;  // ranks after the pair's best so far
    pending_.push_back(std::move(row));
    if (pending_.size() >= 2 * keptPerPair_ + pendingSlack) keepBestPending();
  }

  void closePair(PairRowTally& tally) {
    tally.addPair(std::exchange(pendingCount_, 0));
    keepPerPair(tally.keptPerPair());
    if (!pending_.empty()) keepOfPair(std::exchange(pending_, {}));
    pendingFloor_.reset();
  }

  // Takes over the rows of the next slice of the run, whose positions
  // count from positionBase. The rows a pair keeps depend only on how many
  // each keeps in the end, which is at most what any slice kept of its own.
  void takeOver(TableRows&& slice, uint64_t positionBase) {
    if (positionBase == 0 && pairBegins_.empty() && best_.seen() == 0) {
      *this = std::move(slice);  // the first slice, as it stands
      return;
    }
    // The best of the run are the same whatever order they are offered in.
    for (Ranked<Row>& row : slice.best_.take()) {
      movePosition(row.row, positionBase);
      best_.add(row.row, row.rank, row.position + positionBase);
    }
    keepPerPair(std::min(keptPerPair_, slice.keptPerPair_));
    for (size_t p = 0; p < slice.pairBegins_.size(); ++p) {
      const size_t begin = slice.pairBegins_[p];
      const size_t end = p + 1 < slice.pairBegins_.size() ? slice.pairBegins_[p + 1] : slice.pairRows_.size();
      pairBegins_.push_back(pairRows_.size());
      for (size_t r = begin; r < std::min(end, begin + keptPerPair_); ++r) {
        Ranked<Row>& row = slice.pairRows_[r];
        movePosition(row.row, positionBase);
        pairRows_.push_back({std::move(row.row), row.rank, row.position + positionBase});
      }
      while (keptPerPair_ > 0 && pairRows_.size() > pairRowsPerTable) keepPerPair(keptPerPair_ / 2);
    }
  }

  // The run's best and the rows kept of each pair, each once, best first.
  std::vector<KeptRow<Row>> rows() const {
    // Every row by its rank and place in the listing, sorted as small
    // entries; a row among the best of the run that is also among the
    // best of its pair comes twice, the first time as among the best.
    struct Candidate {
      int32_t rank;
      bool inTop;
      uint64_t position;
      const Ranked<Row>* row;
    };
    const std::vector<Ranked<Row>> best = best_.best();
    std::vector<Candidate> candidates;
    candidates.reserve(best.size() + pairRows_.size());
    for (const Ranked<Row>& row : best) candidates.push_back({row.rank, true, row.position, &row});
    for (const Ranked<Row>& row : pairRows_) candidates.push_back({row.rank, false, row.position, &row});
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
      return a.position != b.position ? ranksBefore(a.rank, a.position, b.rank, b.position) : a.inTop > b.inTop;
    });
    std::vector<KeptRow<Row>> rows;
    rows.reserve(candidates.size());
    for (size_t c = 0; c < candidates.size(); ++c)
      if (c == 0 || candidates[c].position != candidates[c - 1].position)
        rows.push_back({*candidates[c].row, candidates[c].inTop});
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

  // The best `count` of the rows as small entries, in no order.
  static std::vector<Entry> bestEntries(const std::vector<Row>& rows, size_t count) {
    std::vector<Entry> entries(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) entries[r] = {rankOf(rows[r]), r};
    const auto kept = entries.begin() + static_cast<ptrdiff_t>(std::min(entries.size(), count));
    std::nth_element(entries.begin(), kept, entries.end(), entryBefore);
    entries.erase(kept, entries.end());
    return entries;
  }

  // The pair's rows, in listing order, their best kept as the run's table
  // keeps them (the run's best have been offered them), each moved once.
  void keepOfPair(std::vector<Row> rows) {
    std::vector<Entry> entries = bestEntries(rows, keptPerPair_);
    std::sort(entries.begin(), entries.end(), entryBefore);
    pairBegins_.push_back(pairRows_.size());
    for (const Entry& entry : entries) {
      const uint64_t position = positionOf(rows[entry.row]);
      pairRows_.push_back({std::move(rows[entry.row]), entry.rank, position});
    }
    while (keptPerPair_ > 0 && pairRows_.size() > pairRowsPerTable) keepPerPair(keptPerPair_ / 2);
  }

  // Lets go of the pending rows beyond the pair's best keptPerPair_: that
  // number only falls, so they could never be kept. The rest stay in
  // listing order.
  void keepBestPending() {
    std::vector<Entry> entries = bestEntries(pending_, keptPerPair_);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.row < b.row; });
    size_t to = 0;
    for (const Entry& entry : entries) {
      if (entry.row != to) pending_[to] = std::move(pending_[entry.row]);
      ++to;
    }
    pending_.erase(pending_.begin() + static_cast<ptrdiff_t>(to), pending_.end());
    // A later row ranks after an earlier one of its rank.
    if (!entries.empty() && entries.size() == keptPerPair_)
      pendingFloor_ = std::min_element(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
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
  std::vector<Ranked<Row>> pairRows_;    // each pair's best, best first, pair after pair
  std::vector<size_t> pairBegins_;       // where each pair's rows begin
  std::vector<Row> pending_;             // the pair being gathered, in listing order
  size_t pendingCount_ = 0;              // rows of the pair being gathered, held or not
  std::optional<int32_t> pendingFloor_;  // the rank a later row of the pair must pass to be kept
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
  void tell(size_t melodies, uint64_t results) {
    const std::lock_guard lock(mutex_);
    melodiesDone_ += melodies;
    results_ += results;
    line_.update([&] {
      return std::string(stage_) + ": melody " + std::to_string(melodiesDone_) + " of " + std::to_string(melodyCount_) +
             ", " + std::to_string(results_) + " results";
    });
  }

  std::mutex mutex_;
  ProgressLine& line_;
  const char* stage_;
  size_t melodyCount_, melodiesDone_ = 0;
  uint64_t results_ = 0;
};

// What a slice of the run's two-part results makes, its positions counted
// from its first result.
struct TwoPartSlice {
  TwoPartSlice(int32_t firstMelodyFrom, size_t top) : store(firstMelodyFrom, KeptTags::all), rows(top) {}

  TwoPartStore store;
  uint64_t count = 0, passages = 0;
  std::vector<MelodyPairCell> melodyPairs;
  LengthCounts lengths;
  TableRows<TwoPartRow> rows;
};

// What a slice of the three-part results makes, the same way.
struct ThreePartSlice {
  explicit ThreePartSlice(size_t top) : rows(top) {}

  uint64_t count = 0, passages = 0;
  LengthCounts lengths;
  TableRows<ThreePartRow> rows;
};

// The two-part results of one slice, as they come in listing order.
void summarizeTwoPart(const MelodyList& melodies, TwoPartSlice& slice, const TwoPartSource& source, size_t index,
                      TwoPartSearch::RunMemory& memory, PairRowTally& tally, StageProgress& progress) {
  PassageGroup<TwoPartCounterpoint, TwoPartKey, KeyHash> group;
  const auto closePair = [&] {
    if (group.empty()) return;
    std::vector<TwoPartRow> rows = report::twoPartRows(group.take());
    slice.melodyPairs.back().passages = rows.size();
    slice.passages += rows.size();
    slice.rows.addPair(std::move(rows), tally);  // later starts are counted as they come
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
      const PlaceInPassage place = group.add(slice.count++, r.firstStart, passageKey(melodies, r), [&] {
        return std::pair{r, r.length};
      });
      slice.store.add(r, tagOf(place));
    }
    progress.found(records.size());
  });
  closePair();
  slice.store.endRecords();
}

// The three-part results of one slice of first melodies, assembled from
// every two-part result. Three-part passages go by first and second
// melody; a passage's later starts are counted only when it is kept.
void summarizeThreePart(const MelodyList& melodies, const TwoPartStore& store, FirstMelodyRange firsts,
                        AssemblyMemory& memory, int threads, ThreePartSlice& slice, PairRowTally& tally,
                        StageProgress& progress) {
  uint64_t told = 0;   // results told to progress
  uint64_t heads = 0;  // of the group's passages
  std::pair<int32_t, int32_t> groupMelodies{-1, -1};
  const auto closeGroup = [&] {
    progress.found(slice.count - std::exchange(told, slice.count));
    if (heads == 0) return;
    slice.passages += std::exchange(heads, 0);
    slice.rows.closePair(tally);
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
        const uint64_t at = slice.count++;
        if (offset > 0 && isLaterThreePartStart(melodies, r, offset)) return;
        ++heads;
        slice.rows.addToPair({{r, {pairs[0].length, pairs[1].length, pairs[2].length}}, at, shortest});
      },
      GroupLookup::cheapest, threads);
  closeGroup();
}

// How many slices a stage is cut into on `threads` threads: one alone
// needs none, and each slice's rows cost a table of their own.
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
  std::vector<TwoPartSlice> twoPartSlices;
  for (const FirstMelodyRange& firsts : source.slices) twoPartSlices.emplace_back(firsts.begin, top);
  StageProgress searched(progress, "two-part search", melodies.size());
  PairRowTally twoPartTally;
  std::vector<TwoPartSearch::RunMemory> searchMemories(static_cast<size_t>(std::max(1, threads)));
  onThreads(source.slices.size(), threads, [&](size_t index, size_t thread) {
    summarizeTwoPart(melodies, twoPartSlices[index], source, index, searchMemories[thread], twoPartTally, searched);
    searched.sliceDone(source.slices[index]);
  });
  searchMemories.clear();
  TwoPartStore store(0, KeptTags::all);
  LengthCounts twoPartLengths;
  TableRows<TwoPartRow> twoPartRows(top);
  for (TwoPartSlice& slice : twoPartSlices) {
    store.takeOver(std::move(slice.store));
    twoPartRows.takeOver(std::move(slice.rows), summary.twoPartCount);
    twoPartLengths.add(slice.lengths);
    summary.melodyPairs.insert(summary.melodyPairs.end(), slice.melodyPairs.begin(), slice.melodyPairs.end());
    summary.twoPartCount += slice.count;
    summary.twoPartPassages += slice.passages;
  }
  twoPartSlices.clear();
  store.finish();
  summary.twoPartLengths = twoPartLengths.byLength();
  summary.twoPartRows = twoPartRows.rows();
  summary.twoPartKeptPerPair = twoPartRows.keptPerPair();

  const std::vector<FirstMelodyRange> assemblySlices = planSlices(assemblyWork(store), sliceCountFor(threads));
  std::vector<ThreePartSlice> threePartSlices(assemblySlices.size(), ThreePartSlice(top));
  std::vector<AssemblyMemory> memories(static_cast<size_t>(threads));
  StageProgress assembled(progress, "three-part assembly", melodies.size());
  PairRowTally threePartTally;
  onThreads(assemblySlices.size(), threads, [&](size_t index, size_t thread) {
    summarizeThreePart(melodies, store, assemblySlices[index], memories[thread], threads, threePartSlices[index],
                       threePartTally, assembled);
    assembled.sliceDone(assemblySlices[index]);
  });
  LengthCounts threePartLengths;
  TableRows<ThreePartRow> threePartRows(top);
  for (ThreePartSlice& slice : threePartSlices) {
    threePartRows.takeOver(std::move(slice.rows), summary.threePartCount);
    threePartLengths.add(slice.lengths);
    summary.threePartCount += slice.count;
    summary.threePartPassages += slice.passages;
  }
  summary.threePartLengths = threePartLengths.byLength();
  summary.threePartRows = threePartRows.rows();
  // Only the rows kept have their later starts counted.
  for (KeptRow<ThreePartRow>& kept : summary.threePartRows) {
    ThreePartRow& row = kept.ranked.row;
    row.starts = threePartStarts(melodies, row.head.record, row.length, minLength);
  }
  summary.threePartKeptPerPair = threePartRows.keptPerPair();
  return summary;
}

}  // namespace counterpoint::report
