#include "parallel/ordered_listings.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "core/failure.h"

namespace counterpoint {

namespace {

// Thrown inside a slice's work once the run has stopped, to end it.
struct Stopped {};

struct Chunk {
  std::unique_ptr<char[]> bytes;
  size_t size = 0;
};

}  // namespace

// What the threads of a run share. Workers take slices in order and pass
// chunks of their listings on; the calling thread hands each listing's
// chunks to its sink in slice order.
class OrderedListings {
 public:
  OrderedListings(size_t sliceCount, size_t listingCount, int threads)
      : sliceCount_(sliceCount),
        listingCount_(listingCount),
        inFlight_(inFlightPerThread * static_cast<size_t>(std::max(1, threads))),
        heldAhead_(heldAheadPerThread * static_cast<size_t>(std::max(1, threads))),
        pending_(sliceCount * listingCount),
        heads_(listingCount) {}

  // The next slice to work on, once it is close enough to the first one
  // not yet passed on; nothing when all are taken or the run has stopped.
  std::optional<size_t> claim() {
    std::unique_lock lock(mutex_);
    workers_.wait(lock, [&] { return stopped_ || next_ >= sliceCount_ || next_ < firstUnwritten() + inFlight_; });
    if (stopped_ || next_ >= sliceCount_) return std::nullopt;
    return next_++;
  }

  std::unique_ptr<char[]> freshChunk() {
    {
      const std::lock_guard lock(mutex_);
      if (!spare_.empty()) {
        std::unique_ptr<char[]> chunk = std::move(spare_.back());
        spare_.pop_back();
        return chunk;
      }
    }
    return std::make_unique_for_overwrite<char[]>(SliceListing::chunkBytes);
  }

  // A slice holds up to slicePending of a listing's text not yet written,
  // and a slice ahead of the one being written more while the text held by
  // all slices stays within heldAhead_.
  void pass(size_t slice, size_t listing, Chunk chunk) {
    std::unique_lock lock(mutex_);
    Pending& pending = pendingOf(slice, listing);
    workers_.wait(lock, [&] {
      return stopped_ || pending.bytes + chunk.size <= slicePending ||
             (slice != heads_[listing].slice && held_ + chunk.size <= heldAhead_);
    });
    if (stopped_) throw Stopped{};
    held_ += chunk.size;
    pending.bytes += chunk.size;
    pending.chunks.push_back(std::move(chunk));
    if (pending.bytes >= writerBatch) wakeWriterFor(slice, listing);
  }

  void finish(size_t slice, size_t listing) {
    const std::lock_guard lock(mutex_);
    pendingOf(slice, listing).finished = true;
    wakeWriterFor(slice, listing);
  }

  // Stops the run for a failure; the first one is thrown in the end.
  void fail(std::exception_ptr failure) {
    const std::lock_guard lock(mutex_);
    if (!failure_) failure_ = std::move(failure);
    stopped_ = true;
    workers_.notify_all();
    writer_.notify_all();
  }

  // Hands every listing's text to its sink in slice order until all is
  // written or the run stops.
  void writeAll(std::span<const TextSink> sinks) {
    std::unique_lock lock(mutex_);
    while (!stopped_) {
      bool progressed = false;
      for (size_t listing = 0; listing < listingCount_ && !stopped_; ++listing) {
        Head& head = heads_[listing];
        while (head.slice < sliceCount_ && !stopped_) {
          Pending& pending = pendingOf(head.slice, listing);
          if (pending.chunks.empty() && !pending.finished) break;
          progressed = true;
          if (pending.chunks.empty()) {
            ++head.slice;
            workers_.notify_all();
            continue;
          }
          Chunk chunk = std::move(pending.chunks.front());
          pending.chunks.pop_front();
          pending.bytes -= chunk.size;
          held_ -= chunk.size;
          // The slice's records follow the records before it after a comma.
          const bool separate = !pending.started && head.written;
          pending.started = head.written = true;
          workers_.notify_all();
          lock.unlock();
          try {
            if (separate) sinks[listing](",");
            sinks[listing](std::string_view(chunk.bytes.get(), chunk.size));
          } catch (...) {
            fail(std::current_exception());
          }
          lock.lock();
          spare_.push_back(std::move(chunk.bytes));
        }
      }
      if (std::all_of(heads_.begin(), heads_.end(), [&](const Head& h) { return h.slice == sliceCount_; })) return;
      if (!progressed) writer_.wait(lock);
    }
  }

  void throwFailure() {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  struct Pending {
    std::deque<Chunk> chunks;
    size_t bytes = 0;
    bool started = false;   // a chunk has been written
    bool finished = false;  // the slice is done with this listing
  };
  struct Head {
    size_t slice = 0;  // the first slice not yet written whole
    bool written = false;
  };

  Pending& pendingOf(size_t slice, size_t listing) { return pending_[slice * listingCount_ + listing]; }

  // The writer waits only for the first slice of each listing not yet
  // written whole: news of a later slice would wake it for nothing. (Once
  // awake it passes on whatever has come meanwhile.)
  void wakeWriterFor(size_t slice, size_t listing) {
    if (slice == heads_[listing].slice) writer_.notify_one();
  }

  size_t firstUnwritten() const {
    size_t first = sliceCount_;
    for (const Head& head : heads_) first = std::min(first, head.slice);
    return first;
  }

  const size_t sliceCount_, listingCount_, inFlight_, heldAhead_;
  std::mutex mutex_;
  std::condition_variable workers_, writer_;
  size_t next_ = 0;
  size_t held_ = 0;  // text passed on and not yet written, of every slice
  std::vector<Pending> pending_;
  std::vector<Head> heads_;
  std::vector<std::unique_ptr<char[]>> spare_;
  bool stopped_ = false;
  std::exception_ptr failure_;
};

SliceListing::SliceListing(OrderedListings& run, size_t slice, size_t listing)
    : run_(&run), slice_(slice), listing_(listing) {}

void SliceListing::passOn() {
  if (chunk_ != nullptr) run_->pass(slice_, listing_, {std::move(chunk_), used_});
  chunk_ = run_->freshChunk();
  used_ = 0;
}

void SliceListing::finish() {
  if (used_ > 0) run_->pass(slice_, listing_, {std::move(chunk_), used_});
  run_->finish(slice_, listing_);
}

namespace {

void workOnSlices(OrderedListings& run, size_t thread, size_t listingCount, const SliceWork& work) {
  try {
    while (const std::optional<size_t> slice = run.claim()) {
      std::vector<SliceListing> listings;
      for (size_t listing = 0; listing < listingCount; ++listing) listings.emplace_back(run, *slice, listing);
      work(*slice, thread, listings);
      for (SliceListing& listing : listings) listing.finish();
    }
  } catch (const Stopped&) {
    // Another thread's failure ended the run.
  } catch (...) {
    run.fail(std::current_exception());
  }
}

}  // namespace

void writeSlicesInOrder(size_t sliceCount, int threads, std::span<const TextSink> sinks, const SliceWork& work) {
  OrderedListings run(sliceCount, sinks.size(), threads);
  std::vector<std::thread> workers;
  // Where the system gives fewer threads than asked for, the run goes on
  // with those it gives.
  try {
    const size_t count = std::min(sliceCount, static_cast<size_t>(std::max(1, threads)));
    for (size_t t = 0; t < count; ++t)
      workers.emplace_back(workOnSlices, std::ref(run), t, sinks.size(), std::cref(work));
  } catch (const std::system_error& error) {
    if (workers.empty() && sliceCount > 0)
      run.fail(std::make_exception_ptr(Failure(std::string("cannot start a thread: ") + error.what())));
  } catch (...) {
    run.fail(std::current_exception());
  }
  run.writeAll(sinks);
  for (std::thread& worker : workers) worker.join();
  run.throwFailure();
}

}  // namespace counterpoint
