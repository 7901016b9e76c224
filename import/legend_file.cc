#include "import/legend_file.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "import/import_failure.h"

namespace counterpoint::importer {

namespace {

[[noreturn]] void fail(const std::string& path, int error) {
  throw ImportFailure{std::string("cannot write: ") + std::strerror(error), "", path};
}

}  // namespace

void writeLegendFile(const std::string& path, const std::string& contents) {
  std::string temporary = path + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) fail(path, errno);
  int error = 0;
  for (size_t written = 0; written < contents.size() && error == 0;) {
    const ssize_t count = ::write(fd, contents.data() + written, contents.size() - written);
    if (count < 0 && errno != EINTR) error = errno;
    if (count > 0) written += static_cast<size_t>(count);
  }
  // mkstemp makes the file private; a legend is as readable as any file the user writes.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  if (error == 0 && ::fchmod(fd, 0666 & ~mask) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    std::remove(temporary.c_str());
    fail(path, error);
  }
}

}  // namespace counterpoint::importer
