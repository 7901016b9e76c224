// The results of a run as the dialogue writes them. The program defines
// writeListings over its own search and assembly (listings.cc), on as many
// threads as it is given; a build that links the dialogue with another
// definition compares engines without the dialogue knowing.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "dialogue/console_output.h"

namespace counterpoint {

// Writes the two-part listing line, the three-part heading and the
// three-part listing line, each record as soon as it is found and every
// record before it written, using up to `threads` threads.
void writeListings(const MelodyList& melodies, int32_t minLength, int threads, ConsoleOutput& out);

}  // namespace counterpoint
