// Writes the rendered files so that none is ever left half-written: each
// goes to a temporary file beside its target and is renamed into place once
// complete. An existing target is refused unless replacing is allowed; a
// failure removes the temporary files and every file this call created.
#pragma once

#include <string>
#include <vector>

namespace counterpoint::render {

struct OutputFile {
  std::string path;
  std::string contents;
};

// Throws RenderFailure naming the file at fault.
void writeOutputFiles(const std::vector<OutputFile>& files, bool replaceExisting);

}  // namespace counterpoint::render
