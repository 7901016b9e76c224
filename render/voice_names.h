// What the legend tells of the voices of a passage: the name of each
// voice's melody (its piece and part), where in the score the passage
// stands, and the names its notes are written with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "notation/legend.h"
#include "render/passage.h"

namespace counterpoint::render {

// "Chorale · Alto": the piece and the part, those that are named (a part
// named as its piece, a tune's one voice, once); empty when neither is.
std::string sourceName(const MelodySource& source);

// "m. 3 beat 2 → m. 7": the measure and beat of the first of `length`
// notes from `first`, and the measure of the last where it is another;
// empty when the legend does not place the first.
std::string placeText(const MelodySource& source, int64_t first, int64_t length);

// The passage with the names and places of its voices, and where each of
// their notes stands (measure, beat, onset, spelling), from the sources of
// every melody (a legend's, in melody order).
Passage namedFromLegend(Passage passage, const std::vector<MelodySource>& sources);

}  // namespace counterpoint::render
