// The passage as an SVG piano roll: time left to right, pitch bottom to top
// beside a keyboard named in the first voice's key (key_signature.h), one colour per voice with a legend, on each
// upper voice's note its interval above the first voice, and a mark where
// the passage ends, red when the next step is forbidden.
#pragma once

#include <string>
#include <string_view>

#include "render/passage.h"

namespace counterpoint::render {

// The SVG document. The passage's pitches lie within 0..127.
std::string pianoRollSvg(const Passage& passage, std::string_view title);

}  // namespace counterpoint::render
