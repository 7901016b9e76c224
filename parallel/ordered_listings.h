// Listings written by slices of first melodies on several threads and
// passed on in slice order, as one thread would write them: each listing's
// text streams out while later slices are still at work. A finished slice
// waits only for the slices before it, and memory stays bounded whatever
// the listings' length: at most inFlightPerThread * threads slices are
// under way or waiting, and a slice holds at most slicePending of a
// listing's text (plus the chunk it is filling), or a slice ahead of the
// one being written more while all hold at most heldAheadPerThread *
// threads, before its thread waits for the text to be passed on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <tuple>
#include <vector>

#include "notation/listing.h"

namespace counterpoint {

// Takes a listing's text a piece at a time, in order: the records between
// the listing's brackets, separated by commas.
using TextSink = std::function<void(std::string_view)>;

class OrderedListings;

// Where one slice writes the records of one listing, in order.
class SliceListing {
 public:
  SliceListing(OrderedListings& run, size_t slice, size_t listing);
  SliceListing(const SliceListing&) = delete;
  SliceListing& operator=(const SliceListing&) = delete;
  SliceListing(SliceListing&&) = default;

  template <typename Record>
  void add(const Record& record) {
    const auto fields = fieldsOf(record);
    constexpr size_t room = maxRecordText<std::tuple_size_v<decltype(fields)>> + 1;
    if (chunk_ == nullptr || chunkBytes - used_ < room) passOn();
    char* at = chunk_.get() + used_;
    if (!first_) *at++ = ',';
    first_ = false;
    used_ = static_cast<size_t>(formatRecord(at, fields) - chunk_.get());
  }

  // Passes on what is left once the slice is done.
  void finish();

  static constexpr size_t chunkBytes = size_t{1} << 16;

 private:
  // Passes the chunk on, if any, waiting while the slice holds too much
  // not yet passed on, and starts a new one.
  void passOn();

  OrderedListings* run_;
  size_t slice_, listing_;
  std::unique_ptr<char[]> chunk_;  // from the first record on
  size_t used_ = 0;
  bool first_ = true;
};

// Writes the listings of slices 0 to sliceCount - 1 of a run: work(slice,
// thread, listings) adds the slice's records to listings[k] for each
// listing k, on thread `thread` of `threads` (counted from 0: working
// memory can be kept per thread from one slice to the next); listing k's
// text goes to sinks[k], on the
// calling thread, slice by slice in order, the slices' records joined by
// commas. Returns once everything is passed on. The first exception of a
// work or a sink stops every thread, and is thrown once all have ended.
using SliceWork = std::function<void(size_t slice, size_t thread, std::span<SliceListing> listings)>;
void writeSlicesInOrder(size_t sliceCount, int threads, std::span<const TextSink> sinks, const SliceWork& work);

// The bounds on memory of writeSlicesInOrder: slices under way or waiting,
// and the text a slice holds before its thread waits. A slice ahead of the
// one being written may hold more while all the slices together hold at
// most heldAheadPerThread a thread: where one first melody's records run
// to tens of megabytes, a thread ahead would otherwise soon wait for the
// one being written, and the threads would take turns.
inline constexpr size_t inFlightPerThread = 4;
inline constexpr size_t slicePending = size_t{1} << 20;
inline constexpr size_t heldAheadPerThread = size_t{1} << 24;

// The text a slice gathers before the calling thread is woken to pass it
// on, unless the slice ends first: waking it for every chunk costs the
// workers more than the writing does. At most slicePending less a chunk,
// so that a slice never waits on text the writer has not been told of.
inline constexpr size_t writerBatch = size_t{1} << 18;
static_assert(writerBatch + SliceListing::chunkBytes <= slicePending);

}  // namespace counterpoint
