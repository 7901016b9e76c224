// The measures a passage is written in. Where the legend places every note
// of the first voice, the bar lines stand where that voice's score has
// them (before a note in another measure than the note before it) and the
// time signature is the score's, told by the notes' beats and onsets: the
// beat unit from two notes of one measure (the onsets between them over
// the beats between them), the measure's length from the first notes of
// two measures in a row, each less the beats before it. Otherwise, and for
// a time signature the notes do not tell, 4/4 with a bar line every four
// notes. Every voice shares the first voice's measures, as its notes sound
// against the first voice's.
#pragma once

#include <cstdint>
#include <vector>

#include "render/passage.h"

namespace counterpoint::render {

struct Metre {
  int beats = 4;
  int beatType = 4;
  // The notes of the passage, from 0, that a bar line stands before; with
  // the score's bar lines also the end of the passage (its length).
  std::vector<int64_t> barLines;
  bool fromScore = false;  // bar lines where the score has them
  friend bool operator==(const Metre&, const Metre&) = default;
};

Metre passageMetre(const Passage& passage);

}  // namespace counterpoint::render
