// The program's entry point: runs the dialogue on the console and turns a
// failure into one line on standard error and exit status 1.
#include <unistd.h>

#include <cerrno>
#include <new>
#include <string>
#include <string_view>

#include "dialogue/dialogue.h"
#include "dialogue/failure.h"

namespace {

// The name by which the program was started, after its last slash or
// backslash.
std::string programName(int argc, char** argv) {
  if (argc < 1 || argv[0] == nullptr) return "counterpoint";
  std::string_view path = argv[0];
  const size_t cut = path.find_last_of("/\\");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

int reportFailure(const std::string& name, const std::string& text) {
  const std::string line = name + ": " + text + "\n";
  size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return 1;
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
  const std::string name = programName(argc, argv);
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
