#include "notation/melody_list_text.h"

#include <gtest/gtest.h>

#include "notation/reader.h"

namespace counterpoint {
namespace {

// The line is written without blanks and reads back as the same melodies.
TEST(FormatMelodyList, WritesALineTheReaderReadsBack) {
  const struct {
    MelodyList melodies;
    const char* line;
  } cases[] = {
      {{}, "[]"},
      {{{}}, "[[]]"},
      {{{60, 62, 64}, {67, 65}}, "[[60,62,64],[67,65]]"},
      {{{-3, 0}, {}, {INT32_MIN, INT32_MAX}}, "[[-3,0],[],[-2147483648,2147483647]]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatMelodyList(c.melodies), c.line);
    EXPECT_EQ(parseMelodyList(c.line), c.melodies);
  }
}

}  // namespace
}  // namespace counterpoint
