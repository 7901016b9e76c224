#include "report/place_tags.h"

#include <gtest/gtest.h>

#include <climits>

namespace counterpoint::report {
namespace {

// Tags are narrow up to melodies of 65,535 notes, and every length and
// offset such melodies can have comes back from its tag; wide tags hold
// any.
TEST(PlaceTags, NarrowWhileEveryLengthAndOffsetFitsInHalf) {
  const PlaceTags narrow(MelodyList{Melody(65535, 60), Melody(3, 60)});
  const PlaceTags wide(MelodyList{Melody(65536, 60)});
  EXPECT_EQ(narrow.kept(), KeptTags::narrow);
  EXPECT_EQ(wide.kept(), KeptTags::wide);
  const struct {
    const PlaceTags& tags;
    PlaceInPassage place;
  } cases[] = {{narrow, {0, 0}},
               {narrow, {65535, 0}},
               {narrow, {1, 65534}},
               {narrow, {40000, 25535}},
               {wide, {INT32_MAX, INT32_MAX - 1}},
               {wide, {65536, 70000}}};
  for (const auto& c : cases) {
    const uint64_t tag = c.tags.tagOf(c.place);
    if (c.tags.kept() == KeptTags::narrow) {
      EXPECT_LE(tag, UINT32_MAX);
    }
    const PlaceInPassage back = c.tags.placeOf(tag);
    EXPECT_EQ(back.length, c.place.length);
    EXPECT_EQ(back.offset, c.place.offset);
  }
}

}  // namespace
}  // namespace counterpoint::report
