// Whether text given as a melody line is a score instead: MusicXML (or any
// XML), compressed MusicXML, a Standard MIDI File, ABC or Humdrum kern,
// told by its first bytes, so that a tool can say what to do with it.
#pragma once

#include <string_view>

namespace counterpoint::cli {

// What a tool says of a score given where a melody line belongs.
inline constexpr std::string_view scoreGivenText = "this is a score: run counterpoint-import first";

// Whether the bytes begin as one of the score formats do (after a byte
// order mark and blank space for the text formats).
bool looksLikeScore(std::string_view bytes);

}  // namespace counterpoint::cli
