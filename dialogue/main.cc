// The program's entry point: runs the dialogue on the console and turns a
// failure into one line on standard error and exit status 1.
#include <unistd.h>

#include <cerrno>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "cli/program_name.h"
#include "dialogue/arguments.h"
#include "dialogue/dialogue.h"
#include "dialogue/failure.h"

namespace {

// Writes all of text to fd; false if it cannot.
bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

int reportFailure(const std::string& name, const std::string& text) {
  writeAll(STDERR_FILENO, name + ": " + text + "\n");
  return 1;
}

// --help, --version, or a refusal of what the program does not take.
int answerCommandLine(const std::string& name, int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const counterpoint::ArgumentsAnswer answer = counterpoint::answerArguments(arguments);
  if (answer.status != 0) return reportFailure(name, answer.err);
  if (!writeAll(STDOUT_FILENO, answer.out)) return reportFailure(name, "cannot write standard output");
  return 0;
}

// Everything written so far goes out before the failure line; if it cannot,
// that is the failure reported.
int endWithFailure(counterpoint::ConsoleOutput& out, const std::string& name, const std::string& text) {
  try {
    out.flush();
  } catch (const counterpoint::OutputFailure& outputFailure) {
    return reportFailure(name, outputFailure.text);
  }
  return reportFailure(name, text);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace counterpoint;
  const std::string name = counterpoint::cli::programName(argc, argv, "counterpoint");
  if (argc > 1) return answerCommandLine(name, argc, argv);
  ConsoleInput in(STDIN_FILENO);
  ConsoleOutput out(STDOUT_FILENO, ::isatty(STDOUT_FILENO) == 1);
  try {
    return runDialogue(in, out);
  } catch (const RunFailure& failure) {
    return endWithFailure(out, name, failure.text);
  } catch (const OutputFailure& failure) {
    return reportFailure(name, failure.text);
  } catch (const std::bad_alloc&) {
    // An input line or a listing too large for the memory there is.
    return endWithFailure(out, name, "out of memory");
  }
}
