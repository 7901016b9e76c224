#include "expected_output.h"

#include <optional>

#include "notation/listing.h"
#include "notation/quote.h"
#include "notation/reader.h"
#include "support/straightforward.h"

namespace counterpoint::testing {

std::string outputUpToKey(const std::string& melodyLine, const std::string& lengthLine) {
  const std::optional<MelodyList> melodies = parseMelodyList(melodyLine);
  const std::optional<int32_t> minLength = parseMinLength(lengthLine);
  if (!melodies || !minLength) return "(input lines that do not read)";
  const std::vector<TwoPartCounterpoint> twoPart = oracle::findTwoPartCounterpoints(*melodies, *minLength);
  return outputUpToListing(melodyLine, lengthLine) + formatResultList(twoPart) + "\n3-Part Counterpoints:\n" +
         formatResultList(oracle::assembleThreePart(twoPart)) + "\nPress Any Key\n";
}

std::string outputUpToListing(const std::string& melodyLine, const std::string& lengthLine) {
  return "Enter Melodies:\nEntered " + quoteLine(melodyLine) + "\nMin Length:\nEntered " + quoteLine(lengthLine) +
         "\n2-Part Counterpoints:\n";
}

::testing::AssertionResult sameText(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  const size_t from = at < 40 ? 0 : at - 40;
  return ::testing::AssertionFailure() << actual.size() << " bytes, " << expected.size()
                                       << " expected; they differ from byte " << at << ":\n  got      \""
                                       << actual.substr(from, 80) << "\"\n  expected \"" << expected.substr(from, 80)
                                       << "\"";
}

std::string emptyMelodies(int count) {
  std::string line = "[";
  for (int i = 0; i < count; ++i) line += i == 0 ? "[]" : ",[]";
  return line + "]";
}

}  // namespace counterpoint::testing
