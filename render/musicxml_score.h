// The passage as a MusicXML 4.0 partwise score: one part per voice, at 96
// beats per minute, in the passage's measures and time signature
// (metre.h), each voice in its key (key_signature.h), every note a quarter
// note spelled as the score spells it where a legend tells and in the key
// otherwise; four-note measures end with the last filled with rests. Every
// note is written as it sounds; a voice reaching below C0 takes a clef
// with the octave sign below, which draws it an octave higher and is read
// as sounding where it is written.
#pragma once

#include <string>
#include <string_view>

#include "render/passage.h"

namespace counterpoint::render {

// The score document. The passage's pitches lie within 0..127.
std::string musicXmlScore(const Passage& passage, std::string_view title);

}  // namespace counterpoint::render
