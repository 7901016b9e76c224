#include "render/metre.h"

#include <gtest/gtest.h>

#include <sstream>

namespace counterpoint::render {
namespace {

// A passage of one voice whose notes the legend places by these columns
// (entries separated by blanks, "-" where it does not tell), or not at all.
Passage placed(int32_t length, const std::string& measures = "", const std::string& beats = "",
               const std::string& onsets = "") {
  Passage passage;
  passage.length = length;
  passage.voices = {{{0, 0, 1}, std::vector<int64_t>(static_cast<size_t>(length), 60), std::nullopt, 0}};
  if (measures.empty()) return passage;
  std::istringstream m(measures), b(beats), o(onsets);
  for (int32_t t = 0; t < length; ++t) {
    NotePlace place;
    m >> place.measure;
    b >> place.beat;
    o >> place.onset;
    for (std::string* field : {&place.measure, &place.beat, &place.onset})
      if (*field == "-") field->clear();
    passage.voices[0].places.push_back(place);
  }
  return passage;
}

TEST(Metre, BarsEveryFourNotesInFourFourWhereTheLegendDoesNotPlaceTheNotes) {
  EXPECT_EQ(passageMetre(placed(9)), (Metre{4, 4, {0, 4, 8}, false}));
  EXPECT_EQ(passageMetre(placed(8)), (Metre{4, 4, {0, 4, 8}, false}));
  EXPECT_EQ(passageMetre(placed(3, "5 - 6", "1 2 1", "0 1 2")), (Metre{4, 4, {0}, false}))
      << "a note without its measure";
}

TEST(Metre, TakesBarLinesAndTimeSignatureFromTheScore) {
  const struct {
    Passage passage;
    Metre metre;
    const char* what;
  } cases[] = {
      {placed(6, "5 5 6 6 6 7", "2 3 1 2 3 1", "13 14 15 16 17 18"), {3, 4, {0, 2, 5, 6}, true}, "3/4"},
      {placed(3, "1 1 2", "1 4 1", "0 3/2 3"), {6, 8, {0, 2, 3}, true}, "6/8, beats in eighths"},
      {placed(3, "1 1 2", "1 2 1", "0 2 6"), {3, 2, {0, 2, 3}, true}, "3/2"},
      {placed(3, "0 1 1", "4 1 2", "0 1 2"), {4, 4, {0, 1, 3}, true}, "a pickup"},
      {placed(4, "3 3 3 4", "1 1.5 2 1", "0 1/2 1 2"), {2, 4, {0, 3, 4}, true}, "eighths in 2/4"},
      {placed(3, "1 1 2", "1 2 1", "1/3 4/3 10/3"), {3, 4, {0, 2, 3}, true}, "onsets in thirds of quarters"},
      {placed(3, "1 1 2", "- - -", "- - -"), {4, 4, {0, 2, 3}, true}, "bars without beats: 4/4"},
      {placed(3, "1 2 3", "1 1 1", "0 4 8"), {4, 4, {0, 1, 2, 3}, true}, "one note a measure: no beat unit"},
      {placed(3, "1 1 2", "1 2 1", "0 3/2 4"), {4, 4, {0, 2, 3}, true}, "a beat of 3/2 quarters: no signature"},
      {placed(2, "12a 12b", "1 2", "0 1"), {4, 4, {0, 1, 2}, true}, "measures not numbered in a row"},
      {placed(4, "1 1 2 2", "1 2 1 2", "-1e308 1e308 0 1"), {4, 4, {0, 2, 4}, true}, "onsets beyond all measure"},
  };
  for (const auto& c : cases) EXPECT_EQ(passageMetre(c.passage), c.metre) << c.what;
}

}  // namespace
}  // namespace counterpoint::render
