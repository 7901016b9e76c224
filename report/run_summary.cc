#include "report/run_summary.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <span>
#include <string>
#include <utility>

#include "assembly/three_part_assembly.h"
#include "assembly/two_part_store.h"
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
int32_t rankOf(const TwoPartRow& row) { return row.rank(); }
int32_t rankOf(const ThreePartRow& row) { return row.length; }

// The rows of one table: the best `top` of the run and the best of each
// pair of melodies, as many of each pair as pairRowsPerTable allows. That
// number only falls as pairs come, so the rows beyond it are let go at
// once.
template <typename Row>
class TableRows {
 public:
  explicit TableRows(size_t top) : best_(top) {}

  // The rows of one pair, in listing order. finish(row) completes a row
  // that is kept, before it is kept.
  template <typename Finish>
  void addPair(std::vector<Row> rows, Finish&& finish) {
    // Ordered as small entries, the rows themselves moved once. Within a
    // pair the rows are in listing order: of equal ranks the earlier first.
    struct Entry {
      int32_t rank;
      size_t row;
    };
    std::vector<Entry> entries(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) entries[r] = {rankOf(rows[r]), r};
    const auto before = [](const Entry& a, const Entry& b) { return ranksBefore(a.rank, a.row, b.rank, b.row); };
    const auto kept = entries.begin() + static_cast<ptrdiff_t>(std::min(entries.size(), keptPerPair_));
    std::nth_element(entries.begin(), kept, entries.end(), before);
    std::sort(entries.begin(), kept, before);
    std::vector<bool> finished(rows.size(), false);
    for (auto entry = entries.begin(); entry != kept; ++entry) {
      finish(rows[entry->row]);
      finished[entry->row] = true;
    }
    for (size_t r = 0; r < rows.size(); ++r) {
      const int32_t rank = rankOf(rows[r]);
      if (!finished[r] && best_.wouldKeep(rank, positionOf(rows[r]))) {
        finish(rows[r]);
        finished[r] = true;
      }
      best_.add(rows[r], rank, positionOf(rows[r]));
    }
    pairBegins_.push_back(pairRows_.size());
    for (auto entry = entries.begin(); entry != kept; ++entry) {
      const uint64_t position = positionOf(rows[entry->row]);
      pairRows_.push_back({std::move(rows[entry->row]), entry->rank, position});
    }
    while (keptPerPair_ > 0 && pairRows_.size() > pairRowsPerTable) keepFewerPerPair();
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
  // Halves the rows kept of each pair, each pair's best staying.
  void keepFewerPerPair() {
    keptPerPair_ /= 2;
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
  std::vector<Ranked<Row>> pairRows_;  // each pair's best, best first, pair after pair
  std::vector<size_t> pairBegins_;     // where each pair's rows begin
};

}  // namespace

RunSummary summarizeRun(const MelodyList& melodies, int32_t minLength, size_t top, ProgressLine& progress) {
  const auto tell = [&](const char* stage, int32_t firstMelody, uint64_t results) {
    progress.update([&] {
      return std::string(stage) + ": melody " + std::to_string(firstMelody + 1) + " of " +
             std::to_string(melodies.size()) + ", " + std::to_string(results) + " results";
    });
  };
  RunSummary summary;
  TwoPartStore store(0, KeptTags::all);
  LengthCounts twoPartLengths, threePartLengths;
  TableRows<TwoPartRow> twoPartRows(top);
  PassageGroup<TwoPartCounterpoint, TwoPartKey, KeyHash> twoPartGroup;
  const auto closeTwoPartPair = [&] {
    if (twoPartGroup.empty()) return;
    std::vector<TwoPartRow> rows = report::twoPartRows(twoPartGroup.take());
    summary.melodyPairs.back().passages = rows.size();
    summary.twoPartPassages += rows.size();
    twoPartRows.addPair(std::move(rows), [](TwoPartRow&) {});  // later starts are counted as they come
  };
  uint64_t position = 0;
  const auto take = [&](const TwoPartCounterpoint& r) {
    twoPartLengths.add(r.length);
    if (summary.melodyPairs.empty() || summary.melodyPairs.back().firstMelody != r.firstMelody ||
        summary.melodyPairs.back().secondMelody != r.secondMelody) {
      closeTwoPartPair();
      summary.melodyPairs.push_back({r.firstMelody, r.secondMelody, 0, 0, r.length});
    }
    MelodyPairCell& cell = summary.melodyPairs.back();
    ++cell.count;
    cell.longest = std::max(cell.longest, r.length);
    const PlaceInPassage place = twoPartGroup.add(position++, r.firstStart, passageKey(melodies, r), [&] {
      return std::pair{r, r.length};
    });
    store.add(r, tagOf(place));
  };
  findTwoPartCounterpoints(melodies, minLength, [&](std::span<const TwoPartCounterpoint> records) {
    for (const TwoPartCounterpoint& r : records) take(r);
    if (!records.empty()) tell("two-part search", records.back().firstMelody, position);
  });
  closeTwoPartPair();
  store.finish();
  summary.twoPartCount = position;
  summary.twoPartLengths = twoPartLengths.byLength();
  summary.twoPartRows = twoPartRows.rows();
  summary.twoPartKeptPerPair = twoPartRows.keptPerPair();

  // Three-part passages by first and second melody; a passage's later
  // starts are counted only when it is kept.
  TableRows<ThreePartRow> threePartRows(top);
  std::vector<ThreePartRow> heads;
  std::pair<int32_t, int32_t> groupMelodies{-1, -1};
  const auto closeThreePartGroup = [&] {
    if (heads.empty()) return;
    summary.threePartPassages += heads.size();
    threePartRows.addPair(std::exchange(heads, {}), [&](ThreePartRow& row) {
      row.starts = threePartStarts(melodies, row.head.record, row.length, minLength);
    });
  };
  position = 0;
  assembleThreePart(store, [&](const ThreePartCounterpoint& r, const HeldPairs& held) {
    if (groupMelodies != std::pair{r.firstMelody, r.secondMelody}) {
      closeThreePartGroup();
      groupMelodies = {r.firstMelody, r.secondMelody};
      tell("three-part assembly", r.firstMelody, position);
    }
    // A result's passage lasts as long as its shortest pair; it heads the
    // passage unless a listed result stands before it on its diagonals.
    const std::array<PlaceInPassage, 3> pairs = pairPlaces(r, held);
    const int32_t shortest = std::min({pairs[0].length, pairs[1].length, pairs[2].length});
    const int32_t offset = std::min({pairs[0].offset, pairs[1].offset, pairs[2].offset});
    threePartLengths.add(shortest);
    const uint64_t at = position++;
    if (offset > 0 && isLaterThreePartStart(melodies, r, offset)) return;
    heads.push_back({{r, {pairs[0].length, pairs[1].length, pairs[2].length}}, at, shortest});
  });
  closeThreePartGroup();
  summary.threePartCount = position;
  summary.threePartLengths = threePartLengths.byLength();
  summary.threePartRows = threePartRows.rows();
  summary.threePartKeptPerPair = threePartRows.keptPerPair();
  return summary;
}

}  // namespace counterpoint::report
