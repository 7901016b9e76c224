#include "render/record_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "core/failure.h"
#include "support/failure_text.h"
#include "support/straightforward.h"

namespace counterpoint::render {
namespace {

using ::testing::StartsWith;

const MelodyList example = {{0, 2, 4}, {4, 7, 7}, {7, 11, 12}};

bool accepted(const MelodyList& melodies, const ListedRecord& record, std::optional<int32_t> minLength) {
  return testing::failureText([&] { orFail(checkRecord(melodies, record, minLength)); }) == "(no failure)";
}

template <typename Record>
bool listed(const std::vector<Record>& listing, const Record& record) {
  return std::find(listing.begin(), listing.end(), record) != listing.end();
}

template <typename Record>
auto fieldSet(const std::vector<Record>& listing) {
  std::set<decltype(fieldsOf(listing.front()))> fields;
  for (const Record& record : listing) fields.insert(fieldsOf(record));
  return fields;
}

TwoPartCounterpoint recordFrom(const std::array<int32_t, 6>& f) { return {f[0], f[1], f[2], f[3], f[4], f[5]}; }
ThreePartCounterpoint recordFrom(const std::array<int32_t, 8>& f) {
  return {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]};
}

// Each listed record, and each record one step away from it in one field,
// is accepted exactly when the listing holds it.
template <typename Record>
void expectAcceptedExactlyWhenListed(const MelodyList& melodies, const std::vector<Record>& listing,
                                     int32_t minLength) {
  const auto listedFields = fieldSet(listing);
  for (const Record& record : listing) {
    EXPECT_TRUE(accepted(melodies, record, minLength)) << ::testing::PrintToString(fieldsOf(record));
    for (size_t field = 0; field < fieldsOf(record).size(); ++field)
      for (int32_t change : {-1, +1}) {
        auto fields = fieldsOf(record);
        fields[field] += change;
        const Record near = recordFrom(fields);
        EXPECT_EQ(accepted(melodies, near, minLength), listedFields.contains(fields))
            << ::testing::PrintToString(fields) << " at minimum length " << minLength;
      }
  }
}

TEST(RecordCheck, AcceptsTheListedRecordsAndRefusesTheirNeighbours) {
  const MelodyList melodyLists[] = {
      example, {{0, 2, 4, 5, 7}}, {{0, 2, 4}, {0, 2, 4}}, {{2, 0, 5, 4}, {0, 2, 1, 3, 5}}};
  for (const MelodyList& melodies : melodyLists)
    for (int32_t minLength = 2; minLength <= 3; ++minLength) {
      const auto twoPart = oracle::findTwoPartCounterpoints(melodies, minLength);
      expectAcceptedExactlyWhenListed(melodies, twoPart, minLength);
      expectAcceptedExactlyWhenListed(melodies, oracle::assembleThreePart(twoPart), minLength);
    }
}

// Over all three-part records of the example with fields in range, only
// the four listed ones are accepted.
TEST(RecordCheck, AcceptsNoOtherThreePartRecord) {
  const auto threePart = oracle::assembleThreePart(oracle::findTwoPartCounterpoints(example, 3));
  size_t acceptedCount = 0;
  for (int32_t f = 0; f < 3; ++f)
    for (int32_t s = 0; s < 3; ++s)
      for (int32_t t = 0; t < 3; ++t)
        for (int32_t c2 = 1; c2 <= 13; ++c2)
          for (int32_t c3 = c2; c3 <= 13; ++c3) {
            const ThreePartCounterpoint r{f, s, t, 0, 0, 0, c2, c3};
            const bool isAccepted = accepted(example, r, 3);
            EXPECT_EQ(isAccepted, listed(threePart, r)) << ::testing::PrintToString(fieldsOf(r));
            acceptedCount += isAccepted;
          }
  EXPECT_EQ(acceptedCount, threePart.size());
}

TEST(RecordCheck, WithoutMinimumLengthAcceptsWhatTheListingAtOneHolds) {
  const auto twoPart = oracle::findTwoPartCounterpoints(example, 1);
  for (const TwoPartCounterpoint& r : twoPart) EXPECT_TRUE(accepted(example, r, std::nullopt));
  for (const ThreePartCounterpoint& r : oracle::assembleThreePart(twoPart))
    EXPECT_TRUE(accepted(example, r, std::nullopt));
  // Listed at minimum length 0, but no note to render.
  EXPECT_THAT(testing::failureText([] {
                orFail(checkRecord(example, TwoPartCounterpoint{0, 1, 0, 0, 2, 0}, 0));
              }),
              StartsWith("--record: startInterval 2: forbidden at the first note"));
}

TEST(RecordCheck, NamesTheFieldAtFault) {
  const struct {
    ListedRecord record;
    std::optional<int32_t> minLength;
    const char* message;
  } cases[] = {
      {TwoPartCounterpoint{3, 1, 0, 0, 5, 3},
       {},
       "--record: firstMelody 3: no such melody; the melodies are numbered 0 to 2"},
      {TwoPartCounterpoint{0, -1, 0, 0, 5, 3}, {}, "--record: secondMelody -1: no such melody"},
      {TwoPartCounterpoint{0, 1, 3, 0, 5, 3}, {}, "--record: firstStart 3: no such note; melody 0 has notes 0 to 2"},
      {TwoPartCounterpoint{0, 1, 0, -1, 5, 3}, {}, "--record: secondStart -1: no such note; melody 1"},
      {TwoPartCounterpoint{1, 1, 2, 2, 5, 1}, {}, "--record: secondStart 2: a melody is never set against itself"},
      {TwoPartCounterpoint{0, 1, 0, 0, 14, 3}, {}, "--record: startInterval 14: start intervals run from 1"},
      {TwoPartCounterpoint{0, 1, 0, 0, 7, 0}, {}, "--record: startInterval 7: forbidden at the first note"},
      {TwoPartCounterpoint{0, 1, 0, 0, 5, 2}, {}, "--record: length 2: this alignment measures 3 notes"},
      {TwoPartCounterpoint{0, 0, 0, 1, 4, 2}, 3, "--record: length 2: below --min-length 3"},
      {ThreePartCounterpoint{0, 1, 3, 0, 0, 0, 5, 8}, {}, "--record: thirdMelody 3: no such melody"},
      {ThreePartCounterpoint{0, 1, 2, 0, 0, 5, 5, 8}, {}, "--record: thirdStart 5: no such note; melody 2"},
      {ThreePartCounterpoint{0, 0, 2, 1, 1, 0, 5, 8},
       {},
       "--record: secondStart 1: the second voice would be the first voice itself"},
      {ThreePartCounterpoint{0, 1, 0, 0, 0, 0, 5, 8},
       {},
       "--record: thirdStart 0: the third voice would be the first voice itself"},
      {ThreePartCounterpoint{0, 1, 1, 0, 0, 0, 5, 8},
       {},
       "--record: thirdStart 0: the third voice would be the second voice itself"},
      {ThreePartCounterpoint{0, 1, 2, 0, 0, 0, 0, 8}, {}, "--record: secondInterval 0: start intervals run from 1"},
      {ThreePartCounterpoint{0, 1, 2, 0, 0, 0, 8, 5}, {}, "--record: thirdInterval 5: below secondInterval 8"},
      {ThreePartCounterpoint{0, 1, 2, 0, 0, 0, 3, 8},
       {},
       "--record: secondInterval 3: the first and second voices start at interval code 3, forbidden"},
      {ThreePartCounterpoint{0, 1, 2, 0, 0, 0, 5, 12},
       {},
       "--record: thirdInterval 12: the first and third voices start at interval code 12, forbidden"},
      {ThreePartCounterpoint{0, 1, 2, 0, 0, 0, 5, 6},
       {},
       "--record: thirdInterval 6: the second and third voices start at interval code 2, forbidden"},
      {ThreePartCounterpoint{0, 1, 2, 0, 0, 0, 5, 8}, 4,
       "--record: secondInterval 5: the first and second voices sound together for 3 notes, below --min-length 4"},
  };
  for (const auto& c : cases)
    EXPECT_THAT(testing::failureText([&] { orFail(checkRecord(example, c.record, c.minLength)); }),
                StartsWith(c.message));
}

TEST(RecordCheck, GivesTheVoicesAndTheirPairs) {
  const MelodyList melodies = {{3, 9, 8, 2, 5}, {9, 7, 10, 9, 1}, {9, 0, 7, 4, 8}};
  const CheckedRecord checked =
      orFail(checkRecord(melodies, ThreePartCounterpoint{0, 1, 2, 0, 0, 0, 5, 8}, std::nullopt));
  ASSERT_EQ(checked.voices.size(), 3u);
  EXPECT_EQ(checked.voices[1].melody, 1);
  EXPECT_EQ(checked.voices[1].startInterval, 5);
  EXPECT_EQ(checked.voices[2].melody, 2);
  EXPECT_EQ(checked.voices[2].startInterval, 8);
  ASSERT_EQ(checked.pairs.size(), 3u);
  // The second voice against the third starts at code 8 - 5 + 1.
  EXPECT_EQ(checked.pairs[2].firstVoice, 1u);
  EXPECT_EQ(checked.pairs[2].secondVoice, 2u);
  EXPECT_EQ(checked.pairs[2].startInterval, 4);
  EXPECT_EQ(checked.pairs[0].length, 4);
  EXPECT_EQ(checked.pairs[1].length, 5);
  EXPECT_EQ(checked.pairs[2].length, 2);
  // The passage is as long as the shortest pair.
  EXPECT_EQ(checked.length, 2);
}

// Taken as listed, with the lengths the search measured; but a voice
// that starts at its melody's end (listed at minimum length 0) is refused
// as the full check refuses it, never read past the melody.
TEST(RecordCheck, TakesAListedRecordAsMeasuredUnlessAVoiceRunsPastItsMelody) {
  const MelodyList melodies = {{3, 9, 8, 2, 5}, {9, 7, 10, 9, 1}, {9, 0, 7, 4, 8}};
  const ListedRecord threePart = ThreePartCounterpoint{0, 1, 2, 0, 0, 0, 5, 8};
  const CheckedRecord taken = orFail(listedRecord(melodies, threePart, std::array{4, 5, 2}));
  const CheckedRecord checked = orFail(checkRecord(melodies, threePart, std::nullopt));
  EXPECT_EQ(taken.length, checked.length);
  ASSERT_EQ(taken.pairs.size(), checked.pairs.size());
  for (size_t p = 0; p < taken.pairs.size(); ++p) EXPECT_EQ(taken.pairs[p].length, checked.pairs[p].length);

  const MelodyList twoNotes = {{0, 2}, {7}};
  EXPECT_EQ(testing::failureText([&] {
              orFail(listedRecord(twoNotes, TwoPartCounterpoint{0, 0, 0, 2, 1, 1}, std::array{1}));
            }),
            testing::failureText([&] {
              orFail(checkRecord(twoNotes, TwoPartCounterpoint{0, 0, 0, 2, 1, 1}, std::nullopt));
            }));
  EXPECT_THAT(testing::failureText([&] {
                orFail(listedRecord(twoNotes, TwoPartCounterpoint{0, 0, 0, 2, 1, 1}, std::array{1}));
              }),
              ::testing::HasSubstr("no such note"));
}

}  // namespace
}  // namespace counterpoint::render
