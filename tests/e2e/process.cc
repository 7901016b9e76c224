#include "process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

namespace counterpoint::testing {

namespace {

int statusOf(int wstatus) { return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus); }

// Forks; returns in the child, which is to become the program, in its own
// process group in the terminal's foreground. The parent stays as the shell
// described at StartOptions::asJob and never returns.
void runAsJob(int terminal) {
  ::signal(SIGTTOU, SIG_IGN);  // the shell hands the terminal to and fro
  const pid_t job = ::fork();
  if (job < 0) ::_exit(126);
  if (job == 0) {
    ::setpgid(0, 0);
    ::tcsetpgrp(terminal, ::getpid());
    ::signal(SIGTTOU, SIG_DFL);
    return;
  }
  ::setpgid(job, job);
  ::tcsetpgrp(terminal, job);
  for (;;) {
    int wstatus = 0;
    if (::waitpid(job, &wstatus, WUNTRACED) < 0) {
      if (errno == EINTR) continue;
      ::_exit(126);
    }
    if (!WIFSTOPPED(wstatus)) ::_exit(statusOf(wstatus));
    ::tcsetpgrp(terminal, ::getpgrp());
    const char stopped[] = "\n[stopped]\n";
    if (::write(terminal, stopped, sizeof stopped - 1) < 0) ::_exit(126);
    char key = 0;
    while (key != '\n') {
      if (::read(terminal, &key, 1) != 1) ::_exit(126);
    }
    ::tcsetpgrp(terminal, job);
    ::kill(-job, SIGCONT);
  }
}

}  // namespace

pid_t startProgram(const StartOptions& options) {
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork");
  if (child > 0) return child;
  if (options.ownTerminal && (::setsid() < 0 || ::ioctl(options.in, TIOCSCTTY, 0) < 0)) ::_exit(126);
  if (options.ownTerminal && options.asJob) runAsJob(options.in);
  ::signal(SIGPIPE, options.ignoreSigpipe ? SIG_IGN : SIG_DFL);
  // Move the three descriptors out of the way first, so that one may be
  // another's target.
  const int in = ::fcntl(options.in, F_DUPFD, 10);
  const int out = ::fcntl(options.out, F_DUPFD, 10);
  const int err = ::fcntl(options.err, F_DUPFD, 10);
  if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0) ::_exit(126);
  ::closefrom(3);
  char* const argv[] = {const_cast<char*>(options.argv0.c_str()), nullptr};
  ::execv(COUNTERPOINT_BINARY, argv);
  ::_exit(127);
}

std::optional<int> waitForEnd(pid_t pid, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int wstatus = 0;
    const pid_t done = ::waitpid(pid, &wstatus, WNOHANG);
    if (done == pid) return statusOf(wstatus);
    if (done < 0 && errno != EINTR) throw std::runtime_error("waitpid");
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &wstatus, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

namespace {

// Reads fd one byte at a time, so that nothing past what is wanted is
// taken, until done(what was read) holds, the descriptor ends or the limit
// passes.
template <typename Done>
std::string readWhile(int fd, std::chrono::milliseconds limit, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::string got;
  while (!done(got)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd ready{fd, POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) break;
    char c;
    const ssize_t n = ::read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the end of the stream; a terminal says EIO
    got += c;
  }
  return got;
}

}  // namespace

std::string readUntil(int fd, const std::string& text, std::chrono::milliseconds limit) {
  return readWhile(fd, limit, [&](const std::string& got) { return got.ends_with(text); });
}

std::string readBytes(int fd, size_t count, std::chrono::milliseconds limit) {
  return readWhile(fd, limit, [&](const std::string& got) { return got.size() >= count; });
}

std::string readFor(int fd, std::chrono::milliseconds limit) {
  return readWhile(fd, limit, [](const std::string&) { return false; });
}

std::string readToEnd(int fd) {
  std::string got;
  char block[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return got;
    got.append(block, static_cast<size_t>(n));
  }
}

void writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("write");
    done += static_cast<size_t>(n);
  }
}

TemporaryFile::TemporaryFile(const std::string& content) {
  char name[] = "/tmp/counterpoint-test-XXXXXX";
  const int fd = ::mkstemp(name);
  if (fd < 0) throw std::runtime_error("mkstemp");
  path = name;
  writeAll(fd, content);
  ::close(fd);
}

TemporaryFile::~TemporaryFile() { ::unlink(path.c_str()); }

Pipe::Pipe() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  read = ends[0];
  write = ends[1];
}

Pipe::~Pipe() {
  closeRead();
  closeWrite();
}

void Pipe::closeRead() {
  if (read >= 0) ::close(read);
  read = -1;
}

void Pipe::closeWrite() {
  if (write >= 0) ::close(write);
  write = -1;
}

}  // namespace counterpoint::testing
