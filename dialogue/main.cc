// The program's entry point: runs the dialogue on the console; a failure
// ends it with everything written so far on standard output, then one line
// on standard error and exit status 1.
#include <unistd.h>

#include "cli/file_io.h"
#include "cli/run.h"
#include "cli/threads.h"
#include "core/failure.h"
#include "dialogue/arguments.h"
#include "dialogue/dialogue.h"

int main(int argc, char** argv) {
  using namespace counterpoint;
  ConsoleInput in(STDIN_FILENO);
  ConsoleOutput out(STDOUT_FILENO, ::isatty(STDOUT_FILENO) == 1);
  return cli::runProgram(
      argc, argv, "counterpoint",
      [&](std::span<const std::string_view> arguments) {
        const ArgumentsAnswer answer = answerArguments(arguments);
        if (answer.status != 0) throw Failure(answer.err);
        if (answer.dialogue) return runDialogue(in, out, cli::threadCount(answer.threads));
        // --help or --version.
        cli::writeStandardOutput(answer.out);
        return 0;
      },
      [&] { out.flush(); });
}
