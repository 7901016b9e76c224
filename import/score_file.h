// Reads a score file whole, refusing one larger than the limit before
// reading it (or, for a stream of unknown size, as soon as it passes it).
#pragma once

#include <string>

#include "import/score_limits.h"

namespace counterpoint::importer {

// Throws ImportFailure (without the file, which the caller adds) when the
// file cannot be read or is too large.
std::string readScoreFile(const std::string& path, const ScoreLimits& limits = scoreLimits);

}  // namespace counterpoint::importer
