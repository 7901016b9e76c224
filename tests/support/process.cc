#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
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

// The argument vector: argv0 (or the program), then the arguments.
struct ArgumentVector {
  ArgumentVector(const std::string& program, const std::optional<std::string>& argv0,
                 const std::vector<std::string>& arguments)
      : texts{argv0.value_or(program)} {
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
  }
  std::vector<std::string> texts;
  std::vector<char*> pointers;
};

// In the child: replaces the process with the program, or ends it with 127.
[[noreturn]] void execute(const std::string& program, const ArgumentVector& argv) {
  if (program.find('/') == std::string::npos) {
    ::execvp(program.c_str(), argv.pointers.data());
  } else {
    ::execv(program.c_str(), argv.pointers.data());
  }
  ::_exit(127);
}

// In the child: fd reads or writes the file at path from now on.
void redirect(const std::string& path, int fd, int flags) {
  const int opened = ::open(path.c_str(), flags, 0600);
  if (opened < 0 || ::dup2(opened, fd) < 0) ::_exit(126);
  ::close(opened);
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

double secondsOf(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

// Files for the standard streams that are not taken elsewhere, removed
// with their directory at the end.
struct StreamFiles {
  StreamFiles() : directory(scratchDirectory()) {}
  ~StreamFiles() {
    for (const char* name : {"/in", "/out", "/err"}) std::remove((directory + name).c_str());
    ::rmdir(directory.c_str());
  }
  std::string in() const { return directory + "/in"; }
  std::string out() const { return directory + "/out"; }
  std::string err() const { return directory + "/err"; }
  std::string directory;
};

}  // namespace

ProgramRun runProgram(const std::string& stdinText, const RunOptions& options) {
  const StreamFiles files;
  if (!options.closeStdin && !options.stdinPath) writeFile(files.in(), stdinText);
  const ArgumentVector argv(options.program, options.argv0, options.arguments);
  const bool piped = static_cast<bool>(options.onStdout);
  int output[2] = {-1, -1};
  if (piped && ::pipe2(output, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  int started[2];  // its write end closes as the program starts; from then on it is watched
  if (::pipe2(started, O_CLOEXEC) != 0) throw std::runtime_error("pipe");

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork");
  if (child == 0) {
    if (options.closeStdin)
      ::close(STDIN_FILENO);
    else
      redirect(options.stdinPath.value_or(files.in()), STDIN_FILENO, O_RDONLY);
    if (options.memoryLimit) {
      const rlimit limit{*options.memoryLimit, *options.memoryLimit};
      if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(126);
    }
    if (options.closeStdout)
      ::close(STDOUT_FILENO);
    else if (piped && ::dup2(output[1], STDOUT_FILENO) < 0)
      ::_exit(126);
    else if (!piped)
      redirect(options.stdoutPath.value_or(files.out()), STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
    redirect(files.err(), STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
    execute(options.program, argv);
  }
  ::close(started[1]);
  if (piped) ::close(output[1]);
  char none;
  while (::read(started[0], &none, 1) < 0 && errno == EINTR) {
  }
  ::close(started[0]);

  ProgramRun run;
  const int ended = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
  if (ended < 0) throw std::runtime_error("pidfd_open");
  const auto deadline = options.timeLimit ? start + *options.timeLimit : std::chrono::steady_clock::time_point::max();
  std::vector<char> block(piped ? 1 << 16 : 0);
  bool running = true, reading = piped;
  while (running || reading) {
    // The peak is watched from outside while the program runs: its own
    // high-water mark only ever grows, so the last reading before the end
    // holds it.
    if (options.watchMemory && running) run.peakMemoryKiB = std::max(run.peakMemoryKiB, memoryHighWaterKiB(child));
    int wait = -1;
    if (options.watchMemory) wait = 2;
    if (options.timeLimit && running) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      const int untilDeadline = static_cast<int>(std::max<long long>(left.count(), 0));
      wait = wait < 0 ? untilDeadline : std::min(wait, untilDeadline);
    }
    pollfd watched[2] = {{ended, static_cast<short>(running ? POLLIN : 0), 0}, {reading ? output[0] : -1, POLLIN, 0}};
    const int polled = ::poll(watched, 2, wait);
    if (polled < 0 && errno != EINTR) throw std::runtime_error("poll");
    if (polled > 0 && (watched[1].revents & (POLLIN | POLLHUP | POLLERR))) {
      const ssize_t n = ::read(output[0], block.data(), block.size());
      if (n > 0)
        options.onStdout(std::string_view(block.data(), static_cast<size_t>(n)));
      else if (n == 0 || errno != EINTR)
        reading = false;
    }
    if (polled > 0 && (watched[0].revents & POLLIN)) running = false;
    if (running && std::chrono::steady_clock::now() >= deadline) {
      ::kill(child, SIGKILL);
      run.stopped = true;
      running = false;
    }
  }
  ::close(ended);
  if (piped) ::close(output[0]);
  int wstatus = 0;
  rusage usage{};
  while (::wait4(child, &wstatus, 0, &usage) < 0)
    if (errno != EINTR) throw std::runtime_error("wait4");
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.cpuSeconds = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
  if (!options.watchMemory) run.peakMemoryKiB = usage.ru_maxrss;
  run.status = statusOf(wstatus);
  if (!piped && !options.closeStdout && !options.stdoutPath) run.out = fileContents(files.out());
  run.err = fileContents(files.err());
  return run;
}

CommandRun runCommand(const std::vector<std::string>& argv, const std::string& stdinText) {
  if (argv.empty()) throw std::invalid_argument("runCommand: no program");
  ProgramRun run = runProgram(stdinText, {.program = argv[0], .arguments = {argv.begin() + 1, argv.end()}});
  return CommandRun{std::move(run.out), std::move(run.err), run.status};
}

pid_t startProgram(const StartOptions& options) {
  const ArgumentVector argv(options.program, options.argv0, options.arguments);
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
  execute(options.program, argv);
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
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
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

std::string scratchDirectory() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/counterpoint-test-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

std::string fileContents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void writeFile(const std::string& path, const std::string& contents) {
  std::ofstream file(path, std::ios::binary);
  file << contents;
  if (!file.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace counterpoint::testing
