// The words that name a voice and a forbidden step, shared by the picture,
// the score and the MIDI track names.
#pragma once

#include <cstddef>
#include <string>

#include "render/passage.h"

namespace counterpoint::render {

// What was done to voice `index` of the passage: "Voice 2: melody 1 from
// note 0, transposed up a major third", "Voice 1: melody 0 from note 0, as
// entered", and when the whole passage was moved by octaves to sound,
// "Voice 1: melody 0 from note 0, moved up 5 octaves" or "..., transposed
// down a major second and moved up 5 octaves". Notes count from 0, as in the listings. A voice the legend
// names says so first: "Voice 2: Chorale · Alto, m. 3 beat 2 → m. 7
// (melody 1 from note 8), transposed up a major third".
std::string voiceLabel(const Passage& passage, size_t index);

// "voices 2 and 3: similar motion into a unison, a perfect consonance
// reached in similar motion".
std::string forbiddenStepText(const ForbiddenNextStep& forbidden);

// The same without the voices: "similar motion into a unison, a perfect
// consonance reached in similar motion".
std::string forbiddenStepReason(const PairStep& step);

}  // namespace counterpoint::render
