#include "run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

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

  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork");
  if (child == 0) {
    if (options.closeStdin) ::close(STDIN_FILENO);
    else redirect(inPath, STDIN_FILENO, O_RDONLY);
    if (options.closeStdout) ::close(STDOUT_FILENO);
    else redirect(options.stdoutPath.value_or(outPath), STDOUT_FILENO, O_WRONLY | O_TRUNC);
    redirect(errPath, STDERR_FILENO, O_WRONLY | O_TRUNC);
    char* const argv[] = {const_cast<char*>(options.argv0.c_str()), nullptr};
    ::execv(COUNTERPOINT_BINARY, argv);
    ::_exit(127);
  }
  int wstatus = 0;
  ::waitpid(child, &wstatus, 0);

  ProgramRun run;
  run.out = slurp(outPath);
  run.err = slurp(errPath);
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  std::remove(inPath.c_str());
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  return run;
}

}  // namespace counterpoint::testing
