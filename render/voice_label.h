// The words that name a voice and a forbidden step, shared by the picture,
// the score and the MIDI track names.
#pragma once

#include <cstddef>
#include <string>

#include "render/passage.h"

namespace counterpoint::render {

// "Voice 2: melody 1 from note 0, transposed +4".
std::string voiceLabel(const PassageVoice& voice, size_t index);

// "voices 1-2: similar motion into P5 (code 8), a perfect interval".
std::string forbiddenStepText(const ForbiddenNextStep& forbidden);

}  // namespace counterpoint::render
