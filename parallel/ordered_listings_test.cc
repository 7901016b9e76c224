#include "parallel/ordered_listings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/failure.h"
#include "support/failure_text.h"

namespace counterpoint {
namespace {

using namespace std::chrono_literals;

// A record of two fields: the slice, and its place in the slice.
struct Marker {
  int32_t slice, place;
};
std::array<int32_t, 2> fieldsOf(const Marker& m) { return {m.slice, m.place}; }

std::string markerText(int32_t slice, int32_t place) {
  std::string text(1, '(');
  text.append(std::to_string(slice)).append(1, ',').append(std::to_string(place)).append(1, ')');
  return text;
}

// Slices of random sizes (many empty, some of several chunks), each written
// on its own thread with random pauses, in two listings at once: each comes
// out as one thread writes it, the slices in order and joined by commas.
TEST(OrderedListings, SlicesComeOutInOrderWhateverTheThreads) {
  std::mt19937 rng(11);
  for (int round = 0; round < 40; ++round) {
    const size_t sliceCount = std::uniform_int_distribution<size_t>(0, 60)(rng);
    const int threads = std::uniform_int_distribution<int>(1, 8)(rng);
    std::vector<int32_t> sizes(sliceCount);
    for (int32_t& size : sizes) {
      const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
      size = kind < 4 ? 0 : kind < 9 ? std::uniform_int_distribution<int32_t>(1, 50)(rng) : 20000;
    }
    std::vector<std::string> expected(2), written(2);
    for (size_t listing = 0; listing < 2; ++listing)
      for (size_t slice = 0; slice < sliceCount; ++slice)
        for (int32_t place = 0; place < sizes[slice] / static_cast<int32_t>(listing + 1); ++place) {
          if (!expected[listing].empty()) expected[listing] += ',';
          expected[listing] += markerText(static_cast<int32_t>(slice), place);
        }
    const std::vector<TextSink> sinks = {[&](std::string_view text) { written[0] += text; },
                                         [&](std::string_view text) { written[1] += text; }};
    writeSlicesInOrder(sliceCount, threads, sinks, [&](size_t slice, size_t, std::span<SliceListing> listings) {
      if (slice % 7 == 3) std::this_thread::sleep_for(1ms);
      for (int32_t place = 0; place < sizes[slice]; ++place) {
        listings[0].add(Marker{static_cast<int32_t>(slice), place});
        if (place < sizes[slice] / 2) listings[1].add(Marker{static_cast<int32_t>(slice), place});
      }
    });
    ASSERT_EQ(written, expected) << "round " << round << ", " << threads << " threads";
  }
}

// While the first slice is held up, the slices after it neither start
// beyond the slices in flight nor hold more than their share of text: a
// slice of sixty megabytes, ahead of the one being written, waits with at
// most what all slices may hold ahead of the writer.
TEST(OrderedListings, LaterSlicesWaitWithBoundedText) {
  constexpr int threads = 3;
  constexpr size_t sliceCount = 100;
  std::atomic<size_t> started = 0;
  std::atomic<int64_t> addedByLongSlice = 0, addedWhenFirstWrote = -1;
  writeSlicesInOrder(sliceCount, threads, std::vector<TextSink>{[&](std::string_view) {}},
                     [&](size_t slice, size_t, std::span<SliceListing> listings) {
                       ++started;
                       if (slice == 0) {
                         // Held until the long slice has begun and stopped adding.
                         int64_t seen = 0;
                         for (int64_t now; (now = addedByLongSlice.load()) == 0 || now != seen; seen = now)
                           std::this_thread::sleep_for(100ms);
                         addedWhenFirstWrote = seen;
                         EXPECT_LE(started.load(), inFlightPerThread * threads);
                       }
                       const int32_t records = slice == 1 ? 10'000'000 : 1;
                       for (int32_t place = 0; place < records; ++place) {
                         listings[0].add(Marker{static_cast<int32_t>(slice), place});
                         if (slice == 1) ++addedByLongSlice;
                       }
                     });
  // Each record takes at least six bytes.
  EXPECT_GE(addedWhenFirstWrote.load(), 0);
  EXPECT_LE(addedWhenFirstWrote.load() * 6,
            static_cast<int64_t>(heldAheadPerThread * threads + 2 * SliceListing::chunkBytes));
  EXPECT_EQ(addedByLongSlice.load(), 10'000'000);
  EXPECT_EQ(started.load(), sliceCount);
}

// The first failure, of a slice's work or of a sink, ends every thread,
// also one writing a slice that would go on forever, and is thrown once
// all have ended.
TEST(OrderedListings, AFailureStopsEveryThread) {
  for (int threads : {1, 4}) {
    const TextSink any = [](std::string_view) {};
    EXPECT_EQ(testing::failureText([&] {
                writeSlicesInOrder(10, threads, std::vector{any}, [](size_t slice, size_t, std::span<SliceListing>) {
                  if (slice == 5) throw Failure("slice 5 failed");
                });
              }),
              "slice 5 failed");

    size_t bytes = 0;
    const TextSink filling = [&](std::string_view text) {
      bytes += text.size();
      if (bytes > 10'000'000) throw Failure("the disk is full");
    };
    EXPECT_EQ(testing::failureText([&] {
                writeSlicesInOrder(10, threads, std::vector{filling},
                                   [](size_t slice, size_t, std::span<SliceListing> listings) {
                                     for (int32_t place = 0; slice == 0 || place < 10; ++place)
                                       listings[0].add(Marker{static_cast<int32_t>(slice), place});
                                   });
              }),
              "the disk is full");
  }
}

}  // namespace
}  // namespace counterpoint
