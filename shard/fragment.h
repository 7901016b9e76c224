// A listing fragment: what counterpoint-shard writes for one shard of a run
// and counterpoint-merge joins with the others. A short header of text
// says what the fragment is part of, then come the shard's two-part
// records and its three-part records as the listings write them, each
// section ended by a line feed, and a last line "end":
//
//   counterpoint-shard fragment
//   melodies 2500 fingerprint 5f0c1a2b3c4d5e6f
//   minimum-length 24
//   shard 3 of 8, first melodies 940 to 1251
//   two-part 00000000000001048576 bytes, three-part 00000000000000065536 bytes
//   (0,1,0,0,5,24),(0,1,0,0,9,24),...
//   (0,1,2,0,0,0,5,8),...
//   end
//
// The sizes are written with a fixed width, so that the header can be
// written first and filled in once the sections are complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/first_melodies.h"
#include "core/types.h"

namespace counterpoint::shard {

// A 64-bit digest of a melody list: every pitch of every melody, and where
// each melody ends.
uint64_t melodiesFingerprint(const MelodyList& melodies);

struct FragmentHeader {
  int32_t melodyCount = 0;
  uint64_t fingerprint = 0;
  int32_t minLength = 0;
  int32_t shard = 0, shardCount = 1;
  FirstMelodyRange firsts;
  uint64_t twoPartBytes = 0, threePartBytes = 0;

  // The header's text; its length does not depend on the two sizes.
  std::string text() const;

  // Where the sections lie in the file, and how long the file is.
  uint64_t twoPartOffset() const { return text().size(); }
  uint64_t threePartOffset() const { return twoPartOffset() + twoPartBytes + 1; }
  uint64_t fileBytes() const { return threePartOffset() + threePartBytes + 1 + fragmentEnd.size(); }

  static constexpr std::string_view fragmentEnd = "end\n";
};

// The header at the start of bytes (which may go on past it), or nothing
// where they do not begin with one.
std::optional<FragmentHeader> readFragmentHeader(std::string_view bytes);

// The most bytes a header takes.
inline constexpr size_t longestFragmentHeader = 512;

}  // namespace counterpoint::shard
