// The rows a table of the page keeps of a run: the best `top` passages of
// the whole run and, besides them, the best of each pair of melodies, as
// many of each as pairRowsPerTable rows in all allow. Slices of the run,
// on any threads and in any order, gather their rows on their own and hand
// them to the run's table now and then; the table holds what one table
// given every pair in listing order would.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "report/best_records.h"
#include "report/result_passages.h"
#include "report/run_summary.h"

namespace counterpoint::report {

// What lies on one cache line: gatherings of different threads lie on
// lines of their own, so that one thread's writes never make another's
// reads miss.
inline constexpr size_t cacheLineBytes = 64;

// A row's place in the run (its position in the listing, once the run is
// over) and the length that ranks it.
inline uint64_t positionOf(const TwoPartRow& row) { return row.position; }
inline uint64_t positionOf(const ThreePartRow& row) { return row.position; }
inline int32_t rankOf(const TwoPartRow& row) { return row.rank(); }
inline int32_t rankOf(const ThreePartRow& row) { return row.length; }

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
inline constexpr size_t keptPerPairLevels = [] {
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

// The run's table: the best `top` rows offered, and the rows of each pair
// handed to it, as many of each pair as pairRowsPerTable allows. That
// number only falls as pairs come, so the rows beyond it are let go at
// once.
template <typename Row>
class TableRows {
 public:
  using Floor = typename BestRecords<Row>::Floor;

  explicit TableRows(size_t top) : best_(top) { pairRows_.reserve(pairRowsPerTable); }

  // Rows that may be among the best of the run, in any order.
  void offer(std::span<const Row> rows) {
    for (const Row& row : rows) best_.add(row, rankOf(row), positionOf(row));
  }

  // Counts rows of the run by rank, offered or not: `seen` holds how many
  // of each rank, the last all of that rank and above.
  void countSeen(std::span<const uint64_t> seen) {
    if (seen.size() > seenByRank_.size()) seenByRank_.resize(seen.size(), 0);
    for (size_t rank = 0; rank < seen.size(); ++rank) seenByRank_[rank] += seen[rank];
    // A row of a rank below the worst kept ranks after it.
    const int32_t out = std::max(rankOutOfTop(), floor() ? floor()->rank - 1 : -1);
    if (out > rankOut()) rankOut_.store(out, std::memory_order_relaxed);
  }

  // The highest rank of which no row can be among the best of the run as
  // far as the rows seen and offered so far tell, for any thread to read
  // at any time; -1 before they tell.
  int32_t rankOut() const { return rankOut_.load(std::memory_order_relaxed); }

  // The best rows of pairs, each pair's best first, the pair p's from
  // pairBegins[p] on, of pairs that each kept at most `kept`.
  void addPairs(std::span<const Row> rows, std::span<const size_t> pairBegins, size_t kept) {
    keepPerPair(kept);
    for (size_t p = 0; p < pairBegins.size(); ++p) {
      const size_t begin = pairBegins[p];
      const size_t end = std::min(p + 1 < pairBegins.size() ? pairBegins[p + 1] : rows.size(), begin + keptPerPair_);
      pairBegins_.push_back(pairRows_.size());
      pairRows_.insert(pairRows_.end(), rows.begin() + static_cast<ptrdiff_t>(begin),
                       rows.begin() + static_cast<ptrdiff_t>(end));
      while (keptPerPair_ > 0 && pairRows_.size() > pairRowsPerTable) keepPerPair(keptPerPair_ / 2);
    }
  }

  // The worst of the run's best so far, once there are `top` of them: a
  // row that does not rank before it can never be among them.
  const std::optional<Floor>& floor() const { return best_.floor(); }

  // How many rows of each pair are kept.
  size_t keptPerPair() const { return keptPerPair_; }

  // The run's best and the rows kept of each pair, each once, best first,
  // their places made positions in the listing; the table keeps none
  // after. A pair's row among the best of a full table ranks before the
  // worst of them, so the others all rank after the run's best.
  KeptRows<Row> takeRows(const RunPlaces& places) {
    KeptRows<Row> kept{best_.take(), 0};
    std::vector<Row>& rows = kept.rows;
    kept.inTop = rows.size();
    if (!rows.empty() && rows.size() == best_.capacity()) {
      const int32_t worstRank = rankOf(rows.back());
      const uint64_t worstPlace = positionOf(rows.back());
      const size_t pairsFrom = rows.size();
      for (Row& row : pairRows_)
        if (ranksBefore(worstRank, worstPlace, rankOf(row), positionOf(row))) rows.push_back(std::move(row));
      std::sort(rows.begin() + static_cast<ptrdiff_t>(pairsFrom), rows.end(), [](const Row& a, const Row& b) {
        return ranksBefore(rankOf(a), positionOf(a), rankOf(b), positionOf(b));
      });
    }
    for (Row& row : rows) row.position = places.position(row.position);
    // What the table held goes now, for the next tables to use.
    best_ = BestRecords<Row>(best_.capacity());
    pairRows_ = {};
    pairBegins_ = {};
    return kept;
  }

 private:
  // The highest rank of which no row can be among the best of the run,
  // since `top` rows of higher rank have been seen; -1 before there are.
  int32_t rankOutOfTop() const {
    uint64_t above = 0;
    for (size_t rank = seenByRank_.size(); rank-- > 0;) {
      if (above >= best_.capacity() && rank + 1 < seenByRank_.size()) return static_cast<int32_t>(rank);
      above += seenByRank_[rank];
    }
    return -1;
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
  std::vector<Row> pairRows_;         // each pair's best, best first, pair after pair
  std::vector<size_t> pairBegins_;    // where each pair's rows begin
  std::vector<uint64_t> seenByRank_;  // as countSeen counts them
  std::atomic<int32_t> rankOut_ = -1;
};

// The rows of the slices one thread works on, one slice after another:
// the rows that may be among the run's best (those that rank before the
// run's floor as last seen) and the best of each pair, held a batch at a
// time and handed to the run's table under its lock whenever the lock is
// free, rather than waiting for it.
template <typename Row>
class alignas(cacheLineBytes) SliceRows {
 public:
  SliceRows(TableRows<Row>& table, std::mutex& tableLock, PairRowTally& tally)
      : table_(&table), tableLock_(&tableLock), tally_(&tally) {}

  // The rows of one pair, in listing order.
  void addPair(std::span<const Row> rows) {
    for (const Row& row : rows)
      if (mayBeAmongBest(rankOf(row), positionOf(row))) offer(row);
    pairCounts_.addPair(rows.size(), *tally_);
    keptPerPair_ = std::min(keptPerPair_, pairCounts_.keptPerPair(*tally_));
    keepOfPair(rows);
  }

  // The next row of the pair being gathered, in listing order, of that
  // rank and place, made by make() only when it is kept; closePair ends
  // the pair. Only as many rows are held as the pair may keep: when that
  // is few, the best so far, best first (those of one rank in listing
  // order); otherwise as many again, in listing order, sorted out in
  // batches.
  template <typename Make>
  void addToPair(int32_t rank, uint64_t place, Make&& make) {
    const bool offered = mayBeAmongBest(rank, place);
    if (pendingCount_++ == 0) pendingBestFirst_ = keptPerPair_ <= fewKept;
    if (pendingBestFirst_)
      while (pending_.size() > keptPerPair_) pending_.pop_back();
    const bool pending = pendingBestFirst_
                             ? keptPerPair_ > 0 && (pending_.size() < keptPerPair_ || rank > rankOf(pending_.back()))
                             : !pendingFloor_ || rank > *pendingFloor_;  // ranks before the pair's best so far
    if (!offered && !pending) return;
    const Row row = make();
    if (pending && pendingBestFirst_) {
      if (pending_.size() == keptPerPair_) pending_.pop_back();
      auto at = pending_.end();
      while (at != pending_.begin() && rankOf(*(at - 1)) < rank) --at;
      pending_.insert(at, row);
    } else if (pending) {
      pending_.push_back(row);
      if (pending_.size() >= 2 * keptPerPair_ + pendingSlack) keepBestPending();
    }
    if (offered) offer(row);
  }

  void closePair() {
    pairCounts_.addPair(std::exchange(pendingCount_, 0), *tally_);
    keptPerPair_ = std::min(keptPerPair_, pairCounts_.keptPerPair(*tally_));
    if (!pending_.empty()) keepOfPair(pending_);
    pending_.clear();
    pendingFloor_.reset();
  }

  // Hands what is held to the run's table, once the thread's last slice is
  // gathered; nothing is held after.
  void handOver() {
    const std::lock_guard lock(*tableLock_);
    handOverLocked();
  }

 private:
  // Rows held of the pair being gathered beyond twice what it may keep,
  // so that they are sorted out in batches; rows held before they are
  // handed to the run's table, and the most held while another thread
  // hands its own over.
  static constexpr size_t pendingSlack = 256;
  static constexpr size_t rowsHandedAtOnce = 512;
  static constexpr size_t rowsHandedBeforeFloor = 64;
  static constexpr size_t mostHeldWaiting = 2 * rowsHandedAtOnce;
  // The most of a pair's rows that are chosen one by one as they come.
  static constexpr size_t fewKept = 32;

  // Hands what is held to the run's table when its lock is free, and
  // waits for it only when much is held.
  void handOverSoon() {
    if (offered_.size() >= mostHeldWaiting || pairRows_.size() >= mostHeldWaiting) {
      handOver();
      return;
    }
    const std::unique_lock lock(*tableLock_, std::try_to_lock);
    if (lock) handOverLocked();
  }

  void handOverLocked() {
    pairCounts_.addTo(*tally_);
    table_->offer(offered_);
    table_->addPairs(pairRows_, pairBegins_, keptPerPair_);
    table_->countSeen(seenByRank_);
    floor_ = table_->floor();
    keptPerPair_ = std::min(keptPerPair_, table_->keptPerPair());
    offered_.clear();
    pairRows_.clear();
    pairBegins_.clear();
    std::fill(seenByRank_.begin(), seenByRank_.end(), 0);
  }

  // Rows are counted by rank up to countedRanks; the last count holds
  // every rank from there on.
  static constexpr size_t countedRanks = 4096;

  // Counts a row of that rank and place among those seen, and tells
  // whether it may be among the run's best as far as is known.
  bool mayBeAmongBest(int32_t rank, uint64_t place) {
    const size_t counted = std::min(static_cast<size_t>(std::max(rank, 0)), countedRanks - 1);
    if (counted >= seenByRank_.size()) seenByRank_.resize(counted + 1, 0);
    ++seenByRank_[counted];
    return rank > table_->rankOut() && (!floor_ || ranksBefore(rank, place, floor_->rank, floor_->position));
  }

  // Until the run's floor is known the rows are handed over in small
  // batches, so that each thread learns it soon.
  void offer(const Row& row) {
    offered_.push_back(row);
    if (offered_.size() >= (floor_ ? rowsHandedAtOnce : rowsHandedBeforeFloor)) handOverSoon();
  }

  // A row of a pair by its rank and its place among the pair's rows, in
  // listing order: of equal ranks the earlier first.
  struct Entry {
    int32_t rank;
    size_t row;
  };

  // The best `count` of the rows as small entries in entries_, best first.
  void bestEntries(std::span<const Row> rows, size_t count) {
    entries_.clear();
    if (count == 0) return;
    if (count <= fewKept) {
      // The best so far, best first: a later row goes in only when it
      // ranks higher than the worst of them, and after those of its rank.
      for (size_t r = 0; r < rows.size(); ++r) {
        const int32_t rank = rankOf(rows[r]);
        if (entries_.size() == count) {
          if (rank <= entries_.back().rank) continue;
          entries_.pop_back();
        }
        auto at = entries_.end();
        while (at != entries_.begin() && (at - 1)->rank < rank) --at;
        entries_.insert(at, {rank, r});
      }
      return;
    }
    const auto before = [](const Entry& a, const Entry& b) { return ranksBefore(a.rank, a.row, b.rank, b.row); };
    for (size_t r = 0; r < rows.size(); ++r) entries_.push_back({rankOf(rows[r]), r});
    const auto kept = entries_.begin() + static_cast<ptrdiff_t>(std::min(entries_.size(), count));
    std::nth_element(entries_.begin(), kept, entries_.end(), before);
    entries_.erase(kept, entries_.end());
    std::sort(entries_.begin(), entries_.end(), before);
  }

  // The pair's rows, in listing order: its best, best first, held for
  // the run's table.
  void keepOfPair(std::span<const Row> rows) {
    if (keptPerPair_ == 0) return;
    bestEntries(rows, keptPerPair_);
    pairBegins_.push_back(pairRows_.size());
    for (const Entry& entry : entries_) pairRows_.push_back(rows[entry.row]);
    if (pairRows_.size() >= rowsHandedAtOnce) handOverSoon();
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

  TableRows<Row>* table_;
  std::mutex* tableLock_;
  PairRowTally* tally_;
  std::optional<typename TableRows<Row>::Floor> floor_;  // the run's, as last seen
  std::vector<uint64_t> seenByRank_;                     // rows seen since the last hand-over
  size_t keptPerPair_ = passagesKeptPerPair;
  std::vector<Row> offered_;              // for the run's best
  std::vector<Row> pairRows_;             // each pair's best, best first, pair after pair
  std::vector<size_t> pairBegins_;        // where each pair's rows begin
  std::vector<Row> pending_;              // the pair being gathered, in listing order
  size_t pendingCount_ = 0;               // rows of the pair being gathered, held or not
  bool pendingBestFirst_ = false;         // whether the pair's rows are held best first
  std::optional<int32_t> pendingFloor_;   // the rank a later row of the pair must pass to be kept
  std::vector<Entry> entries_;            // the pair's best, as bestEntries finds them
  PairRowTally::SliceCounts pairCounts_;  // the pairs gathered here, not yet in the run's tally
};

}  // namespace counterpoint::report
