#include "parallel/threaded_listings.h"

#include <array>
#include <span>
#include <vector>

#include "assembly/measured_assembly.h"
#include "assembly/three_part_assembly.h"
#include "parallel/slice_plan.h"

namespace counterpoint {

namespace {

size_t sliceCountFor(int threads) { return slicesPerThread * static_cast<size_t>(std::max(1, threads)); }

}  // namespace

ThreadedListings::ThreadedListings(const MelodyList& melodies, int32_t minLength, int threads)
    : melodies_(melodies), minLength_(minLength), threads_(threads), search_(melodies, minLength, threads) {}

void ThreadedListings::writeTwoPart(const TextSink& sink) {
  const std::vector<FirstMelodyRange> slices = planSlices(searchWork(melodies_, minLength_), sliceCountFor(threads_));
  // Each slice holds its results apart; they join once all are found.
  std::vector<TwoPartStore> held;
  for (const FirstMelodyRange& slice : slices) held.emplace_back(slice.begin);
  std::vector<TwoPartSearch::RunMemory> memories(static_cast<size_t>(threads_));
  writeSlicesInOrder(slices.size(), threads_, std::span(&sink, 1),
                     [&](size_t slice, size_t thread, std::span<SliceListing> listings) {
                       search_.run(
                           slices[slice],
                           [&](std::span<const TwoPartCounterpoint> records) {
                             for (const TwoPartCounterpoint& record : records) {
                               listings[0].add(record);
                               held[slice].add(record);
                             }
                           },
                           memories[thread]);
                       held[slice].endRecords();
                     });
  for (TwoPartStore& slice : held) twoPart_.takeOver(std::move(slice));
  twoPart_.finish();
}

void ThreadedListings::writeThreePart(const TextSink& sink) {
  const std::vector<FirstMelodyRange> slices = planSlices(assemblyWork(twoPart_), sliceCountFor(threads_));
  std::vector<AssemblyMemory> memories(static_cast<size_t>(threads_));
  writeSlicesInOrder(
      slices.size(), threads_, std::span(&sink, 1), [&](size_t slice, size_t thread, std::span<SliceListing> listings) {
        assembleThreePart(
            twoPart_, slices[slice], memories[thread],
            [&](const ThreePartCounterpoint& record) { listings[0].add(record); }, GroupLookup::cheapest, threads_);
      });
}

void writeSliceListings(const MelodyList& melodies, int32_t minLength, FirstMelodyRange firsts, int threads,
                        const TextSink& twoPart, const TextSink& threePart) {
  const std::vector<int64_t> work = searchWork(melodies, minLength);
  const std::span<const int64_t> within =
      firsts.empty() ? std::span<const int64_t>() : std::span(work).subspan(firsts.begin, firsts.end - firsts.begin);
  std::vector<FirstMelodyRange> slices = planSlices(within, sliceCountFor(threads));
  for (FirstMelodyRange& slice : slices) slice = {slice.begin + firsts.begin, slice.end + firsts.begin};
  const TwoPartSearch search(melodies, minLength, threads);
  const std::array<TextSink, 2> sinks = {twoPart, threePart};
  // Each slice's search lets go of its working memory before the slice's
  // assembly begins.
  writeSlicesInOrder(
      slices.size(), threads, sinks, [&](size_t slice, size_t /*thread*/, std::span<SliceListing> listings) {
        TwoPartStore held(slices[slice].begin);
        search.run(slices[slice], [&](std::span<const TwoPartCounterpoint> records) {
          for (const TwoPartCounterpoint& record : records) {
            listings[0].add(record);
            held.add(record);
          }
        });
        held.finish();
        UpperPairCheck check(melodies, minLength);
        assembleThreePartMeasuringUpperPairs(held, check, slices[slice],
                                             [&](const ThreePartCounterpoint& record) { listings[1].add(record); });
      });
}

}  // namespace counterpoint
