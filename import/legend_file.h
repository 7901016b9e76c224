// Writes the --legend file whole or not at all: into a temporary file beside
// it, renamed into place once complete (replacing what was there).
#pragma once

#include <string>

namespace counterpoint::importer {

// Throws ImportFailure naming the file when it cannot be written.
void writeLegendFile(const std::string& path, const std::string& contents);

}  // namespace counterpoint::importer
