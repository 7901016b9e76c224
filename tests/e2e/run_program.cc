#include "run_program.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace counterpoint::testing {

namespace {

std::string temporaryPath(const char* what) {
  char path[] = "/tmp/counterpoint-e2e-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) throw std::runtime_error(std::string("mkstemp for ") + what);
  ::close(fd);
  return path;
}

std::string slurp(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The most resident memory the process has held so far, or 0 once it has
// ended.
long memoryHighWaterKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string field;
  while (status >> field)
    if (field == "VmHWM:") {
      long kib = 0;
      status >> kib;
      return kib;
    }
  return 0;
}

void redirect(const std::string& path, int fd, int flags) {
  const int opened = ::open(path.c_str(), flags, 0600);
  if (opened < 0 || ::dup2(opened, fd) < 0) ::_exit(126);
  ::close(opened);
}

}  // namespace

ProgramRun runProgram(const std::string& input, const RunOptions& options) {
  const std::string inPath = temporaryPath("stdin");
  const std::string outPath = temporaryPath("stdout");
  const std::string errPath = temporaryPath("stderr");
  std::ofstream(inPath, std::ios::binary) << input;

  int started[2];  // its write end closes as the program starts; from then on it is watched
  if (::pipe2(started, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork");
  if (child == 0) {
    if (options.closeStdin) ::close(STDIN_FILENO);
    else redirect(options.stdinPath.value_or(inPath), STDIN_FILENO, O_RDONLY);
    if (options.memoryLimit) {
      const rlimit limit{*options.memoryLimit, *options.memoryLimit};
      if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(126);
    }
    if (options.closeStdout) ::close(STDOUT_FILENO);
    else redirect(options.stdoutPath.value_or(outPath), STDOUT_FILENO, O_WRONLY | O_TRUNC);
    redirect(errPath, STDERR_FILENO, O_WRONLY | O_TRUNC);
    char* const argv[] = {const_cast<char*>(options.argv0.c_str()), nullptr};
    ::execv(COUNTERPOINT_BINARY, argv);
    ::_exit(127);
  }
  ::close(started[1]);
  char none;
  while (::read(started[0], &none, 1) < 0 && errno == EINTR) {
  }
  ::close(started[0]);

  ProgramRun run;
  int wstatus = 0;
  // The peak is watched from outside while the program runs: its own
  // high-water mark only ever grows, so the last reading before the end
  // holds it. (The resource usage reported at the end would also count
  // what this test process held when it started the program.)
  while (::waitpid(child, &wstatus, WNOHANG) == 0) {
    run.peakMemoryKiB = std::max(run.peakMemoryKiB, memoryHighWaterKiB(child));
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.out = slurp(outPath);
  run.err = slurp(errPath);
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  std::remove(inPath.c_str());
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  return run;
}

}  // namespace counterpoint::testing
