/*
 * Turns a stream of two-part records into groups by first melody and first start, each a run of
 * sorted keys with interval masks and, if kept, tags. Records of one first melody are staged by
 * add, and groupStaged sorts them into place when the melody changes or the records end. A call to
 * finish must follow the last add or takeOver, since it flushes the staging and numbers the cells
 * over all keys held. The groups handed out are views into the store's own vectors and last only
 * while those stay unchanged.
 */
#include "assembly/two_part_store.h"

#include <algorithm>
#include <utility>

namespace counterpoint {

void TwoPartStore::add(const TwoPartCounterpoint& record, uint64_t tag) {
  if (record.firstMelody != stagedMelody_) {
    // Files the staged entries under the old melody, so it must run before stagedMelody_ changes;
    // each first melody has to arrive in one unbroken run.
    groupStaged();
    stagedMelody_ = record.firstMelody;
  }
  const VoiceKey key = voiceKey(record.secondMelody, record.secondStart);
  const IntervalMask bit = intervalBit(record.startInterval);
  if (keepsTags()) stagedTags_.push_back(tag);
  // Only the last entry is compared, so records of a start pair must be adjacent. Intervals 4 and
  // 5 of one pair give one entry with two mask bits and a tag count of 2, while stagedTags_ grows
  // by one for each record.
  if (!stagedKeys_.empty() && stagedKeys_.back() == key && stagedStarts_.back() == record.firstStart) {
    stagedMasks_.back() |= bit;
    if (keepsTags()) ++stagedTagCounts_.back();
    return;
  }
  stagedStarts_.push_back(record.firstStart);
  stagedKeys_.push_back(key);
  stagedMasks_.push_back(bit);
  if (keepsTags()) stagedTagCounts_.push_back(1);
}

void TwoPartStore::takeOver(TwoPartStore&& slice) {
  slice.endRecords();
  for (size_t k = 0; k < slice.melodies_.size(); ++k) {
    FirstMelody& melody = slice.melodies_[k];
    // An empty melody must not overwrite one already held here. Tags move as they are, so both
    // stores need the same tag width.
    if (melody.keys.empty()) continue;
    place(slice.firstMelodyFrom_ + static_cast<int32_t>(k)) = std::move(melody);
  }
  if (startsInKeys_.size() < slice.startsInKeys_.size()) startsInKeys_.resize(slice.startsInKeys_.size(), 0);
  for (size_t m = 0; m < slice.startsInKeys_.size(); ++m)
    startsInKeys_[m] = std::max(startsInKeys_[m], slice.startsInKeys_[m]);
  slice.melodies_.clear();
}

TwoPartStore::FirstMelody& TwoPartStore::place(int32_t firstMelody) {
  // A melody below firstMelodyFrom_ would wrap to a huge index. Growing melodies_ can invalidate
  // references returned earlier.
  const size_t index = static_cast<size_t>(firstMelody - firstMelodyFrom_);
  if (melodies_.size() <= index) melodies_.resize(index + 1);
  return melodies_[index];
}

void TwoPartStore::endRecords() {
  groupStaged();
  stagedMelody_ = -1;
  // Swapping gives the memory back, whereas the clear calls in groupStaged keep the capacity for
  // the next melody.
  std::vector<int32_t>().swap(stagedStarts_);
  std::vector<VoiceKey>().swap(stagedKeys_);
  std::vector<IntervalMask>().swap(stagedMasks_);
  std::vector<uint64_t>().swap(stagedTags_);
  std::vector<uint32_t>().swap(stagedTagCounts_);
}

void TwoPartStore::finish() {
  endRecords();
  numberCells();
  if (hasCells())
    for (FirstMelody& melody : melodies_) {
      melody.cells.resize(melody.keys.size());
      for (size_t k = 0; k < melody.keys.size(); ++k)
        melody.cells[k] =
            cellBase_[static_cast<size_t>(melodyOf(melody.keys[k]))] + static_cast<uint32_t>(startOf(melody.keys[k]));
    }
}

void TwoPartStore::numberCells() {
  size_t entries = 0;
  for (const FirstMelody& melody : melodies_) entries += melody.keys.size();
  // Arrays by melody number would outgrow the entries; without cells the groups are merged
  // instead.
  if (startsInKeys_.size() > entries) return;
  std::vector<uint64_t> starts(startsInKeys_.begin(), startsInKeys_.end());  // then the first cell of each
  uint64_t cells = 0;
  // Start counts of 3, 0 and 2 become first cells 0, 3 and 3, with 5 cells in all, so start 1 of
  // melody 2 is cell 4.
  for (uint64_t& count : starts) {
    const uint64_t base = cells;
    cells += count;
    count = base;
  }
  // A table by cell is never affordable for more cells than this (held
  // bytes with the entries' cell numbers, see GroupTable::affordable).
  const double mostCells = static_cast<double>(heldBytes() + entries * sizeof(uint32_t)) / 4 + (1 << 19);
  // The sum is kept in 64 bits, so a total beyond 32 bits is caught here rather than wrapping.
  if (cells > UINT32_MAX || static_cast<double>(cells) > mostCells) return;
  cellBase_.assign(starts.begin(), starts.end());
  // The total closes the last melody's range; a melody without starts gets an empty one.
  cellBase_.push_back(static_cast<uint32_t>(cells));
  melodyOfCell_.resize(cells);
  for (size_t melody = 0; melody + 1 < cellBase_.size(); ++melody)
    std::fill(melodyOfCell_.begin() + cellBase_[melody], melodyOfCell_.begin() + cellBase_[melody + 1],
              static_cast<uint32_t>(melody));
}

// A stable counting sort of the staged entries by firstStart: within each
// group they stay in search order, and so do their tags, an entry's records
// one after the other in the order of their start intervals.
void TwoPartStore::groupStaged() {
  if (stagedKeys_.empty()) return;
  FirstMelody& melody = place(stagedMelody_);

  const auto startCount = static_cast<size_t>(*std::max_element(stagedStarts_.begin(), stagedStarts_.end())) + 1;
  // Counts go one place to the right so that the sums below turn them into group begins: staged
  // starts 0, 2, 0 give 0, 2, 0, 1 and then 0, 2, 2, 3.
  melody.groupBegin.assign(startCount + 1, 0);
  if (keepsTags()) melody.tagGroupBegin.assign(startCount + 1, 0);
  for (size_t k = 0; k < stagedStarts_.size(); ++k) {
    const auto start = static_cast<size_t>(stagedStarts_[k]);
    ++melody.groupBegin[start + 1];
    if (keepsTags()) melody.tagGroupBegin[start + 1] += stagedTagCounts_[k];
  }
  for (size_t s = 0; s < startCount; ++s) {
    // Read before the sum, while it is still this start's own count.
    if (melody.groupBegin[s + 1] != 0) melody.nonEmptyStarts.push_back(static_cast<int32_t>(s));
    melody.groupBegin[s + 1] += melody.groupBegin[s];
    if (keepsTags()) melody.tagGroupBegin[s + 1] += melody.tagGroupBegin[s];
  }
  std::vector<uint32_t> next(melody.groupBegin.begin(), melody.groupBegin.end() - 1);
  std::vector<uint32_t> nextTag;
  melody.keys.resize(stagedKeys_.size());
  melody.masks.resize(stagedKeys_.size());
  if (keepsTags()) {
    nextTag.assign(melody.tagGroupBegin.begin(), melody.tagGroupBegin.end() - 1);
    melody.tagBegins.resize(stagedKeys_.size());
    melody.tags.resize(stagedTags_.size() * tagWords_);
  }
  // The index from runs on across entries, as stagedTags_ holds the tags in staging order, not by
  // group.
  for (size_t k = 0, from = 0; k < stagedKeys_.size(); ++k) {
    const auto start = static_cast<size_t>(stagedStarts_[k]);
    const uint32_t at = next[start]++;
    melody.keys[at] = stagedKeys_[k];
    melody.masks[at] = stagedMasks_[k];
    if (keepsTags()) {
      const uint32_t count = stagedTagCounts_[k];
      const uint32_t tagAt = std::exchange(nextTag[start], nextTag[start] + count);
      // Counted in tags from the group's first, because group hands out that group's tags alone.
      melody.tagBegins[at] = tagAt - melody.tagGroupBegin[start];
      for (uint32_t t = 0; t < count; ++t) {
        const uint64_t tag = stagedTags_[from++];
        uint32_t* const words = &melody.tags[(size_t{tagAt} + t) * tagWords_];
        words[0] = static_cast<uint32_t>(tag);
        if (tagWords_ == 2) words[1] = static_cast<uint32_t>(tag >> 32);
      }
    }
  }
  // Holds because second melodies ascend in search order; the loop below indexes startsInKeys_ by
  // every key and relies on it.
  melody.highestSecondMelody = melodyOf(stagedKeys_.back());
  if (startsInKeys_.size() <= static_cast<size_t>(melody.highestSecondMelody))
    startsInKeys_.resize(static_cast<size_t>(melody.highestSecondMelody) + 1, 0);
  for (const VoiceKey key : stagedKeys_) {
    uint32_t& starts = startsInKeys_[static_cast<size_t>(melodyOf(key))];
    // Made unsigned before adding 1, so a start of INT32_MAX gives 2147483648 without overflow.
    starts = std::max(starts, static_cast<uint32_t>(startOf(key)) + 1);
  }

  stagedStarts_.clear();
  stagedKeys_.clear();
  stagedMasks_.clear();
  stagedTags_.clear();
  stagedTagCounts_.clear();
}

VoiceGroup TwoPartStore::group(int32_t firstMelody, int32_t firstStart) const {
  const FirstMelody* const held = find(firstMelody);
  if (held == nullptr) return {};
  const FirstMelody& melody = *held;
  // A negative start becomes a huge unsigned one and so gets an empty group, like a start past the
  // last.
  if (static_cast<uint32_t>(firstStart) + size_t{1} >= melody.groupBegin.size()) return {};
  const uint32_t begin = melody.groupBegin[static_cast<size_t>(firstStart)];
  const uint32_t end = melody.groupBegin[static_cast<size_t>(firstStart) + 1];
  return {std::span<const VoiceKey>(melody.keys).subspan(begin, end - begin),
          std::span<const IntervalMask>(melody.masks).subspan(begin, end - begin),
          melody.cells.empty() ? std::span<const uint32_t>()
                               : std::span<const uint32_t>(melody.cells).subspan(begin, end - begin),
          melody.tagBegins.empty() ? std::span<const uint32_t>()
                                   : std::span<const uint32_t>(melody.tagBegins).subspan(begin, end - begin),
          melody.tags.empty() ? std::span<const uint32_t>()
                              : std::span<const uint32_t>(melody.tags)
                                    .subspan(melody.tagGroupBegin[static_cast<size_t>(firstStart)] * tagWords_,
                                             (melody.tagGroupBegin[static_cast<size_t>(firstStart) + 1] -
                                              melody.tagGroupBegin[static_cast<size_t>(firstStart)]) *
                                                 tagWords_),
          tagWords_};
}

// Counts capacity, not size, and leaves out the staging and the store-wide cell maps.
size_t TwoPartStore::heldBytes() const {
  size_t bytes = 0;
  for (const FirstMelody& melody : melodies_)
    bytes += melody.groupBegin.capacity() * sizeof(uint32_t) + melody.nonEmptyStarts.capacity() * sizeof(int32_t) +
             melody.keys.capacity() * sizeof(VoiceKey) + melody.masks.capacity() * sizeof(IntervalMask) +
             melody.cells.capacity() * sizeof(uint32_t) + melody.tagGroupBegin.capacity() * sizeof(uint32_t) +
             melody.tagBegins.capacity() * sizeof(uint32_t) + melody.tags.capacity() * sizeof(uint32_t);
  return bytes;
}

}  // namespace counterpoint
