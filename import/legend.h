// Which melody came from where: a table for people (aligned columns, for
// standard error) and the same as tab-separated values with a header line
// (the --legend file). Columns: melody number (from 0, as counterpoint
// counts), file, part/track/tune name, voice or channel, where the melody
// starts, number of notes.
#pragma once

#include <string>

#include "import/melody_selection.h"

namespace counterpoint::importer {

std::string legendTable(const ImportedMelodies& imported);

std::string legendTsv(const ImportedMelodies& imported);

}  // namespace counterpoint::importer
