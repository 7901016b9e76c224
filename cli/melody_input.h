// The melodies a tool is given on its command line, as a line of their own
// (--melodies) or from a file (--melodies-file) in which line breaks count
// as blanks, and the legend that names them (--legend).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/types.h"
#include "notation/legend.h"

namespace counterpoint::cli {

// Throws Failure unless exactly one of --melodies (line) and
// --melodies-file (file) was given.
void requireOneMelodySource(const std::optional<std::string>& line, const std::optional<std::string>& file);

// Exactly one of line and file is given. Throws Failure about the option:
// "--melodies-file FILE: cannot read: REASON", "--melodies-file FILE: this
// is a score: run counterpoint-import first" for a score's bytes, or
// "--melodies: Prelude.read: no parse" for other text that is no melody
// list.
MelodyList readMelodies(const std::optional<std::string>& line, const std::optional<std::string>& file);

// The legend at path (--legend), which must name every melody. Throws
// Failure about the option: "--legend FILE: line 3: ...".
std::vector<MelodySource> readLegendFile(const std::string& path, const MelodyList& melodies);

}  // namespace counterpoint::cli
