// One row per passage. A listed result whose start lies inside an earlier
// listed result of the same voices, on the same diagonal (every start one
// note further) and with its upper voices at the same transpositions, is
// that passage begun later: it ends where the passage ends, so it holds
// nothing new. Such later starts are counted with the passage's first
// listed start, its head, and shown as one row.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace counterpoint::report {

// Where a result stands in its passage: how many notes it sounds (for a
// later start, what is left of the passage) and how many notes after the
// passage's head it starts.
struct PlaceInPassage {
  int32_t length;
  int32_t offset;
};

template <typename Record>
struct Passage {
  Record head;          // the passage's first listed start
  int32_t length;       // notes the head's voices sound together
  uint64_t position;    // the head's place in its listing, from 0
  uint64_t starts = 1;  // listed starts of the passage, the head included
};

// The passages of one group of results in listing order, in which the
// first voice's start never decreases (the results of one pair of first
// melodies, say). Key names a diagonal and its transpositions; Hash hashes
// it.
template <typename Record, typename Key, typename Hash>
class PassageGroup {
 public:
  // A result of the group, in listing order, whose first voice starts at
  // firstStart. head() gives the record and its length, asked for only
  // when the result heads a passage. Without a key (a start past the end
  // of its melody) the result is a passage of its own.
  template <typename Head>
  PlaceInPassage add(uint64_t position, int64_t firstStart, const std::optional<Key>& key, Head&& head) {
    Slot* slot = nullptr;
    if (key) {
      slot = &slotOf(*key, firstStart);
      if (slot->group == group_ && firstStart < slot->end) {
        Passage<Record>& passage = passages_[slot->passage];
        ++passage.starts;
        return {static_cast<int32_t>(slot->end - firstStart),
                static_cast<int32_t>(firstStart - (slot->end - passage.length))};
      }
    }
    const auto [record, length] = head();
    if (slot) {
      if (slot->group != group_) ++used_;
      *slot = {*key, firstStart + length, static_cast<uint32_t>(passages_.size()), group_};
    }
    passages_.push_back({record, length, position});
    return {length, 0};
  }

  // The group's passages in the order of their heads, until the next
  // group starts.
  std::span<const Passage<Record>> passages() const { return passages_; }

  // Starts the next group, empty.
  void next() {
    ++group_;
    used_ = 0;
    if (slots_.size() > smallestTable) slots_.clear();  // a large group's table would be a sparse one
    passages_.clear();
  }

  bool empty() const { return passages_.empty(); }

 private:
  // The passages by key, in a table of open addressing that every group
  // reuses: a slot belongs to the group that wrote it last. A passage that
  // ends before the current first start can hold no later start any more;
  // when the group's slots fill half the table, the table is made anew
  // with the open passages only, so that it stays as small as they are
  // few.
  struct Slot {
    Key key;
    int64_t end;       // the first voice's note after the passage
    uint32_t passage;  // in passages_
    uint32_t group;    // 0: never written
  };
  static constexpr size_t smallestTable = 1024;

  Slot& slotOf(const Key& key, int64_t firstStart) {
    if (2 * (used_ + 1) > slots_.size()) remake(firstStart);
    const size_t mask = slots_.size() - 1;
    for (size_t at = place(key);; at = (at + 1) & mask)
      if (slots_[at].group != group_ || slots_[at].key == key) return slots_[at];
  }

  // Spreads the hash's bits over the table's size (Fibonacci hashing).
  size_t place(const Key& key) const {
    return static_cast<size_t>((Hash()(key) * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(slots_.size())));
  }

  // The table, four times as large as the passages still open at
  // firstStart, holding them alone.
  void remake(int64_t firstStart) {
    std::vector<Slot> open;
    for (const Slot& slot : slots_)
      if (slot.group == group_ && slot.end > firstStart) open.push_back(slot);
    slots_.assign(std::max(smallestTable, std::bit_ceil(4 * (open.size() + 1))), Slot{});
    const size_t mask = slots_.size() - 1;
    for (const Slot& slot : open) {
      size_t at = place(slot.key);
      while (slots_[at].group == group_) at = (at + 1) & mask;
      slots_[at] = slot;
    }
    used_ = open.size();
  }

  std::vector<Slot> slots_;
  uint32_t group_ = 1;
  size_t used_ = 0;
  std::vector<Passage<Record>> passages_;
};

}  // namespace counterpoint::report
