// Runs a program as a separate process for the tests and the benchmark, and
// watches it from the outside: what it writes, how it ends, how long it took
// and how much memory it held. The one place that starts a child process.
//
// runCommand is the short form; runProgram chooses the standard streams, a
// memory or time limit and how output is taken in; startProgram hands the
// program chosen descriptors (pipes, a pseudo-terminal) and leaves the
// watching to the caller.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace counterpoint::testing {

struct CommandRun {
  std::string out;
  std::string err;
  int status = -1;  // exit status, or 128 + signal number
};

// Runs argv[0] (looked up on PATH when it holds no slash) with the other
// arguments, stdinText as its standard input, and captures what it writes.
CommandRun runCommand(const std::vector<std::string>& argv, const std::string& stdinText = "");

struct ProgramRun {
  std::string out;  // empty when standard output went elsewhere
  std::string err;
  int status = -1;         // exit status, or 128 + signal number
  bool stopped = false;    // killed at the time limit
  long peakMemoryKiB = 0;  // see RunOptions::watchMemory
  double seconds = 0;      // from start to end, as the clock on the wall says
  double cpuSeconds = 0;   // user and system time the program used
};

struct RunOptions {
  std::string program = {};                              // the file to run; looked up on PATH when it holds no slash
  std::optional<std::string> argv0 = std::nullopt;       // the name the program is started by; nothing: program
  std::optional<std::string> stdoutPath = std::nullopt;  // standard output to this file instead
  bool closeStdin = false;
  bool closeStdout = false;
  std::optional<std::string> stdinPath = std::nullopt;                // standard input from this file instead
  std::optional<size_t> memoryLimit = std::nullopt;                   // bytes of address space the program may use
  std::vector<std::string> arguments = {};                            // after argv0
  std::optional<std::chrono::milliseconds> timeLimit = std::nullopt;  // killed when it runs longer
  // Standard output through a pipe, handed over block by block as it
  // arrives instead of captured whole (for output too large to hold).
  std::function<void(std::string_view)> onStdout = nullptr;
  // Peak memory from the program's own high-water mark, read while it runs.
  // Without it, the kernel's figure for the finished process, which also
  // counts the caller's memory copied when the process was started: right
  // only when the caller is small.
  bool watchMemory = false;
};

// Runs the program on stdinText (unless options take standard input from
// elsewhere) and waits for its end.
ProgramRun runProgram(const std::string& stdinText, const RunOptions& options);

struct StartOptions {
  int in = 0;  // the descriptors that become the program's standard streams
  int out = 1;
  int err = 2;
  std::string program = {};                         // the file to run
  std::optional<std::string> argv0 = std::nullopt;  // the name the program is started by; nothing: program
  std::vector<std::string> arguments = {};          // after argv0
  bool ownTerminal = false;                         // a new session whose controlling terminal is `in`
  // With ownTerminal: the program runs as a job in the terminal's
  // foreground under a stand-in shell, which the returned pid is. When the
  // program stops, the shell takes the terminal back and writes
  // "[stopped]"; Enter typed then continues the program in the foreground.
  // The shell ends with the program's exit status.
  bool asJob = false;
  bool ignoreSigpipe = false;  // start with SIGPIPE ignored instead of at its default
};

pid_t startProgram(const StartOptions& options);

// How a started program ended: its exit status, or 128 + the number of the
// signal that ended it; nothing if it was still running after the limit (it
// is then killed).
std::optional<int> waitForEnd(pid_t pid, std::chrono::milliseconds limit);

// Reads fd until `text` has arrived, the descriptor ends or the limit
// passes; returns everything read, which ends with text only on success.
std::string readUntil(int fd, const std::string& text, std::chrono::milliseconds limit);

// Reads fd until count bytes have arrived, the descriptor ends or the
// limit passes.
std::string readBytes(int fd, size_t count, std::chrono::milliseconds limit);

// Everything that arrives on fd until it ends or the limit passes.
std::string readFor(int fd, std::chrono::milliseconds limit);

// Everything fd yields until it ends.
std::string readToEnd(int fd);

// Writes all of text to fd.
void writeAll(int fd, const std::string& text);

// A file with the given content, removed when it goes out of scope.
struct TemporaryFile {
  explicit TemporaryFile(const std::string& content);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  std::string path;
};

// A pipe whose ends are closed when it goes out of scope.
struct Pipe {
  Pipe();
  ~Pipe();
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;
  void closeRead();
  void closeWrite();
  int read = -1;
  int write = -1;
};

// A new empty directory under the system's temporary directory.
std::string scratchDirectory();

std::string fileContents(const std::string& path);

void writeFile(const std::string& path, const std::string& contents);

}  // namespace counterpoint::testing
