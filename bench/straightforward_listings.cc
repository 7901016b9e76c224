// The listings of the benchmark's straightforward build: the program's own
// dialogue, with every alignment measured on its own, step by step, and an
// assembly that pairs each record only with the records of its own first
// voice and looks every key up in a hash set (the test-support library's
// versions, as a careful engineer writes them first). The benchmark times
// the program against it.
#include <vector>

#include "dialogue/listing_line.h"
#include "dialogue/listings.h"
#include "support/as_written.h"

namespace counterpoint {

void writeListings(const MelodyList& melodies, int32_t minLength, int /*threads: always one*/, ConsoleOutput& out) {
  std::vector<TwoPartCounterpoint> twoPart;
  ListingLine twoPartLine(out);
  oracle::findTwoPartCounterpointsAsWritten(melodies, minLength, [&](const TwoPartCounterpoint& record) {
    twoPartLine.add(record);
    twoPart.push_back(record);
  });
  twoPartLine.end();

  writeLine(out, threePartHeading);
  ListingLine threePartLine(out);
  oracle::assembleThreePartByFirstVoice(twoPart,
                                        [&](const ThreePartCounterpoint& record) { threePartLine.add(record); });
  threePartLine.end();
}

}  // namespace counterpoint
