// Starts the built program with chosen file descriptors as its standard
// streams (pipes, a pseudo-terminal) and watches it from the outside: what
// arrives on a descriptor within a time limit, and how and when it ends.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace counterpoint::testing {

struct StartOptions {
  int in = 0;   // the descriptors that become the program's standard streams
  int out = 1;
  int err = 2;
  std::string argv0 = COUNTERPOINT_BINARY;
  bool ownTerminal = false;   // a new session whose controlling terminal is `in`
  // With ownTerminal: the program runs as a job in the terminal's
  // foreground under a stand-in shell, which the returned pid is. When the
  // program stops, the shell takes the terminal back and writes
  // "[stopped]"; Enter typed then continues the program in the foreground.
  // The shell ends with the program's exit status.
  bool asJob = false;
  bool ignoreSigpipe = false;  // start with SIGPIPE ignored instead of at its default
};

pid_t startProgram(const StartOptions& options);

// How a program ended: its exit status, or 128 + the number of the signal
// that ended it; nothing if it was still running after the limit (it is
// then killed).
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

}  // namespace counterpoint::testing
