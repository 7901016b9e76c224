// The program's listings: its own search, the two-part results held in the
// compact store the assembly reads; on one thread, or by slices of first
// melodies on several.
#include "dialogue/listings.h"

#include <span>
#include <string_view>

#include "assembly/three_part_assembly.h"
#include "assembly/two_part_store.h"
#include "dialogue/listing_line.h"
#include "parallel/threaded_listings.h"
#include "search/counterpoint_search.h"

namespace counterpoint {

namespace {

void writeOnOneThread(const MelodyList& melodies, int32_t minLength, ConsoleOutput& out) {
  TwoPartStore twoPart;
  ListingLine twoPartLine(out);
  findTwoPartCounterpoints(melodies, minLength, [&](std::span<const TwoPartCounterpoint> records) {
    for (const TwoPartCounterpoint& record : records) {
      twoPartLine.add(record);
      twoPart.add(record);
    }
  });
  twoPart.finish();
  twoPartLine.end();

  writeLine(out, threePartHeading);
  ListingLine threePartLine(out);
  assembleThreePart(twoPart, [&](const ThreePartCounterpoint& record) { threePartLine.add(record); });
  threePartLine.end();
}

void writeOnThreads(const MelodyList& melodies, int32_t minLength, int threads, ConsoleOutput& out) {
  ThreadedListings listings(melodies, minLength, threads);
  const TextSink write = [&](std::string_view text) { out.write(text); };
  out.write("[");
  listings.writeTwoPart(write);
  out.write("]");
  out.endLine();
  writeLine(out, threePartHeading);
  out.write("[");
  listings.writeThreePart(write);
  out.write("]");
  out.endLine();
}

}  // namespace

void writeListings(const MelodyList& melodies, int32_t minLength, int threads, ConsoleOutput& out) {
  if (threads > 1) {
    writeOnThreads(melodies, minLength, threads, out);
  } else {
    writeOnOneThread(melodies, minLength, out);
  }
}

}  // namespace counterpoint
