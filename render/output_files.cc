#include "render/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "render/render_failure.h"

namespace counterpoint::render {

namespace {

[[noreturn]] void failWith(const std::string& path, int error) {
  throw RenderFailure{"cannot write " + path + ": " + std::strerror(error)};
}

bool exists(const std::string& path) {
  struct stat status;
  return ::lstat(path.c_str(), &status) == 0;
}

// Writes the contents to a new file at path; returns 0 or the error number.
int writeNewFile(const std::string& path, const std::string& contents) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  size_t done = 0;
  while (done < contents.size()) {
    const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      ::close(fd);
      return error;
    }
    done += static_cast<size_t>(n);
  }
  return ::close(fd) == 0 ? 0 : errno;
}

// Puts a complete temporary file in place; without replacing, an existing
// target stays untouched (a hard link never replaces).
int putInPlace(const std::string& temporary, const std::string& path, bool replaceExisting) {
  if (replaceExisting) return ::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
  if (::link(temporary.c_str(), path.c_str()) != 0) return errno;
  ::unlink(temporary.c_str());
  return 0;
}

}  // namespace

void writeOutputFiles(const std::vector<OutputFile>& files, bool replaceExisting) {
  std::vector<bool> existed;
  for (const OutputFile& file : files) {
    existed.push_back(exists(file.path));
    if (existed.back() && !replaceExisting)
      throw RenderFailure{file.path + " already exists; use --force to replace it"};
  }

  std::vector<std::string> temporaries;
  size_t placed = 0;
  // Removes the temporary files, and the files put in place where there was none before.
  const auto undo = [&] {
    for (const std::string& temporary : temporaries) ::unlink(temporary.c_str());
    for (size_t i = 0; i < placed; ++i)
      if (!existed[i]) ::unlink(files[i].path.c_str());
  };

  for (const OutputFile& file : files) {
    const std::string temporary = file.path + ".tmp" + std::to_string(::getpid());
    const int error = writeNewFile(temporary, file.contents);
    if (error != 0) {
      if (error != EEXIST) ::unlink(temporary.c_str());
      undo();
      failWith(file.path, error);
    }
    temporaries.push_back(temporary);
  }
  for (; placed < files.size(); ++placed) {
    const int error = putInPlace(temporaries[placed], files[placed].path, replaceExisting);
    if (error != 0) {
      undo();
      if (error == EEXIST) throw RenderFailure{files[placed].path + " already exists; use --force to replace it"};
      failWith(files[placed].path, error);
    }
  }
}

}  // namespace counterpoint::render
