#include "import/score_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "import/import_failure.h"

namespace counterpoint::importer {

namespace {

[[noreturn]] void failWithErrno(int error) { throw ImportFailure{std::string("cannot read: ") + std::strerror(error)}; }

struct FileCloser {
  int fd;
  ~FileCloser() { ::close(fd); }
};

std::string tooLarge(const ScoreLimits& limits) {
  return "larger than " + sizeText(limits.fileBytes) + ", the most a score file may have";
}

}  // namespace

std::string readScoreFile(const std::string& path, const ScoreLimits& limits) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) failWithErrno(errno);
  const FileCloser closer{fd};
  struct stat status {};
  if (::fstat(fd, &status) != 0) failWithErrno(errno);
  if (S_ISDIR(status.st_mode)) throw ImportFailure{"cannot read: it is a directory"};
  if (S_ISREG(status.st_mode) && static_cast<uint64_t>(status.st_size) > limits.fileBytes)
    throw ImportFailure{tooLarge(limits)};
  std::string bytes;
  char block[65536];
  for (;;) {
    const ssize_t count = ::read(fd, block, sizeof block);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) failWithErrno(errno);
    if (count == 0) return bytes;
    if (bytes.size() + static_cast<size_t>(count) > limits.fileBytes) throw ImportFailure{tooLarge(limits)};
    bytes.append(block, static_cast<size_t>(count));
  }
}

}  // namespace counterpoint::importer
