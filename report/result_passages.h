// The listed results as passages (passages.h): for two parts the key that
// names a result's diagonal and transposition, and one row for the same
// notes with the second voice at the unison and at the octave; for three
// parts, which results are later starts and how many starts a passage has,
// found along the diagonals of its voices.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/types.h"
#include "report/passages.h"

namespace counterpoint::report {

// A two-part result's diagonal (first start minus second start) and the
// second voice's transposition, in semitones as the search wraps them.
struct TwoPartKey {
  int64_t diagonal;
  int32_t transposition;
  friend bool operator==(const TwoPartKey&, const TwoPartKey&) = default;
};

struct KeyHash {
  size_t operator()(const TwoPartKey& key) const;
};

// Nothing when a voice starts past the end of its melody.
std::optional<TwoPartKey> passageKey(const MelodyList& melodies, const TwoPartCounterpoint& record);

// A three-part passage is a run of results along the diagonals of its
// voices at the same transpositions, so each of its pairs of voices lies
// within one two-part passage. A result is a later start exactly when a
// listed result stands on its diagonals within those two-part passages
// before it; since they are listed passages from there on, such a result
// is listed when its start intervals are ones a record has (1 to 13, the
// third voice's not below the second's).

// Whether r is a later start of a passage, when each of its pairs of voices
// begins at least `back` notes after the head of its two-part passage
// (back is the smallest of the three offsets).
bool isLaterThreePartStart(const MelodyList& melodies, const ThreePartCounterpoint& r, int32_t back);

// The listed starts of the passage that r heads, whose shortest pair of
// voices sounds for `length` notes, at minLength: r and every later start
// whose pairs are still at least minLength long.
uint64_t threePartStarts(const MelodyList& melodies, const ThreePartCounterpoint& r, int32_t length, int32_t minLength);

// The start interval of a second voice an octave above the first.
inline constexpr IntervalCode octaveAboveCode = unisonCode + semitonesPerOctave;

// One row of the two-part table: a passage and, where the same notes make
// a passage with the second voice an octave higher (start interval 13
// beside 1), that passage too. The row ranks by the longer.
struct TwoPartRow {
  TwoPartCounterpoint head;   // the passage's head; its length is the passage's
  uint64_t position;          // the head's place in its listing, from 0
  uint64_t starts;            // listed starts of the passage, the head included
  int32_t octaveLength = 0;   // the passage an octave higher, when there is one
  uint64_t octaveStarts = 0;  // its listed starts: 0 when there is none
  bool hasOctave() const { return octaveStarts > 0; }
  int32_t rank() const { return hasOctave() ? std::max(head.length, octaveLength) : head.length; }
};

// The rows of one pair's passages, given and made in the order of their
// heads (listing order), in place of what rows held.
void twoPartRows(std::span<const Passage<TwoPartCounterpoint>> passages, std::vector<TwoPartRow>& rows);

}  // namespace counterpoint::report
