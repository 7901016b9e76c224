// The console dialogue: prompts for the melodies and the minimum length,
// echoes both lines, lists the two-voice and three-voice results, waits for
// a key and says goodbye.
#pragma once

#include "dialogue/console_input.h"
#include "dialogue/console_output.h"

namespace counterpoint {

// Runs the whole dialogue, the listings on up to `threads` threads, and
// returns the exit status of a complete run. A failure throws Failure with
// the text to report.
int runDialogue(ConsoleInput& in, ConsoleOutput& out, int threads);

}  // namespace counterpoint
