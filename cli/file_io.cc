#include "cli/file_io.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "core/failure.h"

namespace counterpoint::cli {

namespace {

Failure cannotRead(int error) { return Failure(std::string("cannot read: ") + std::strerror(error)); }

Failure cannotWrite(const std::string& path, int error) {
  return Failure(std::string("cannot write: ") + std::strerror(error)).about(path);
}

Failure alreadyExists(const std::string& path) { return Failure(path + " already exists; use --force to replace it"); }

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now; 0 or the error number.
  int close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// What is at path: a directory, something else, or nothing.
enum class Found { nothing, directory, other };

Found whatIsAt(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return Found::nothing;
  return S_ISDIR(status.st_mode) ? Found::directory : Found::other;
}

// A new file beside the output's path holding its contents; its name, or
// the error number.
struct Temporary {
  std::string path;
  int error = 0;
};

// A new empty file beside path, open for reading and writing, and its
// name; or the error number.
struct OpenTemporary {
  std::string path;
  int fd = -1;
  int error = 0;
};

OpenTemporary openTemporary(const std::string& path) {
  for (int attempt = 0;; ++attempt) {
    OpenTemporary temporary{path + ".tmp" + std::to_string(::getpid())};
    if (attempt > 0) temporary.path.append(1, '-').append(std::to_string(attempt));
    temporary.fd = ::open(temporary.path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (temporary.fd >= 0) return temporary;
    temporary.error = errno;
    if (temporary.error != EEXIST || attempt >= 100) return temporary;  // else left by another run
  }
}

Temporary writeTemporary(const OutputFile& output) {
  const OpenTemporary opened = openTemporary(output.path);
  Temporary temporary{opened.path, opened.error};
  if (opened.fd < 0) return temporary;
  FileDescriptor file(opened.fd);
  if (!output.writePieces) {
    temporary.error = writeAll(file.get(), output.contents);
  } else {
    try {
      // After a piece fails the rest are made but not written.
      output.writePieces([&](std::string_view piece) {
        if (temporary.error == 0) temporary.error = writeAll(file.get(), piece);
      });
    } catch (...) {
      ::unlink(temporary.path.c_str());
      throw;
    }
  }
  if (const int closeError = file.close(); temporary.error == 0) temporary.error = closeError;
  if (temporary.error != 0) ::unlink(temporary.path.c_str());
  return temporary;
}

// Writes all of text to fd from offset on; 0 or the error number.
int writeAllAt(int fd, std::string_view text, uint64_t offset) {
  while (!text.empty()) {
    const ssize_t n = ::pwrite(fd, text.data(), text.size(), static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    text.remove_prefix(static_cast<size_t>(n));
    offset += static_cast<uint64_t>(n);
  }
  return 0;
}

// Copies count bytes of from, from its start, to the end of to (at
// offset); 0 or the error number. The kernel copies where it can.
int copyBytes(int from, int to, uint64_t count, uint64_t offset) {
  loff_t in = 0, out = static_cast<loff_t>(offset);
  while (count > 0) {
    const ssize_t n = ::copy_file_range(from, &in, to, &out, count, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n > 0) {
      count -= static_cast<uint64_t>(n);
      continue;
    }
    if (n == 0) return EIO;
    if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return errno;
    // Not between these files: through a buffer instead.
    std::string block(size_t{1} << 20, '\0');
    while (count > 0) {
      const ssize_t got = ::pread(from, block.data(), std::min<uint64_t>(count, block.size()), in);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return got < 0 ? errno : EIO;
      if (const int error =
              writeAllAt(to, std::string_view(block.data(), static_cast<size_t>(got)), static_cast<uint64_t>(out));
          error != 0)
        return error;
      in += got;
      out += got;
      count -= static_cast<uint64_t>(got);
    }
  }
  return 0;
}

// Puts a complete temporary file in place; without replacing, an existing
// target stays untouched (a hard link never replaces). 0 or the error number.
int putInPlace(const std::string& temporary, const std::string& path, bool replaceExisting) {
  if (replaceExisting) return ::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
  if (::link(temporary.c_str(), path.c_str()) != 0) return errno;
  ::unlink(temporary.c_str());
  return 0;
}

}  // namespace

int writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {  // left non-blocking by someone: wait for room
      pollfd room{fd, POLLOUT, 0};
      ::poll(&room, 1, -1);
      continue;
    }
    if (n < 0) return errno;
    if (n == 0) return EIO;
    text.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

void writeStandardOutput(std::string_view text) {
  if (const int error = writeAll(STDOUT_FILENO, text); error != 0)
    throw Failure(std::string("cannot write standard output: ") + std::strerror(error));
}

std::string readFile(const std::string& path, uint64_t maxBytes, const std::string& tooLarge) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) throw cannotRead(errno);
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) throw cannotRead(errno);
  if (S_ISDIR(status.st_mode)) throw cannotRead(EISDIR);
  if (S_ISREG(status.st_mode) && static_cast<uint64_t>(status.st_size) > maxBytes) throw Failure(tooLarge);
  std::string bytes;
  if (S_ISREG(status.st_mode)) bytes.reserve(static_cast<size_t>(status.st_size));
  char block[65536];
  for (;;) {
    const ssize_t count = ::read(file.get(), block, sizeof block);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) throw cannotRead(errno);
    if (count == 0) return bytes;
    if (bytes.size() + static_cast<uint64_t>(count) > maxBytes) throw Failure(tooLarge);
    bytes.append(block, static_cast<size_t>(count));
  }
}

void checkOutputPaths(const std::vector<std::string>& paths, bool replaceExisting) {
  for (const std::string& path : paths) {
    const Found found = whatIsAt(path);
    if (found == Found::directory) throw cannotWrite(path, EISDIR);
    if (found == Found::other && !replaceExisting) throw alreadyExists(path);
  }
}

void writeOutputFiles(const std::vector<OutputFile>& files, bool replaceExisting) {
  std::vector<bool> existed;
  for (const OutputFile& file : files) {
    checkOutputPaths({file.path}, replaceExisting);
    existed.push_back(whatIsAt(file.path) != Found::nothing);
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
    Temporary temporary;
    try {
      temporary = writeTemporary(file);
    } catch (...) {
      undo();
      throw;
    }
    if (temporary.error != 0) {
      undo();
      throw cannotWrite(file.path, temporary.error);
    }
    temporaries.push_back(temporary.path);
  }
  for (; placed < files.size(); ++placed) {
    const int error = putInPlace(temporaries[placed], files[placed].path, replaceExisting);
    if (error != 0) {
      undo();
      if (error == EEXIST) throw alreadyExists(files[placed].path);
      throw cannotWrite(files[placed].path, error);
    }
  }
}

StreamedFile::StreamedFile(std::string path, std::string temporary, int fd, bool replaceExisting)
    : path_(std::move(path)), temporary_(std::move(temporary)), fd_(fd), replaceExisting_(replaceExisting) {}

StreamedFile StreamedFile::output(const std::string& path, bool replaceExisting) {
  checkOutputPaths({path}, replaceExisting);
  const OpenTemporary temporary = openTemporary(path);
  if (temporary.fd < 0) throw cannotWrite(path, temporary.error);
  return StreamedFile(path, temporary.path, temporary.fd, replaceExisting);
}

StreamedFile StreamedFile::scratchBeside(const std::string& path) {
  const OpenTemporary temporary = openTemporary(path);
  if (temporary.fd < 0) throw cannotWrite(path, temporary.error);
  ::unlink(temporary.path.c_str());  // open, it lives on until closed
  return StreamedFile(path, "", temporary.fd, false);
}

StreamedFile::StreamedFile(StreamedFile&& other) noexcept
    : path_(std::move(other.path_)),
      temporary_(std::move(other.temporary_)),
      fd_(std::exchange(other.fd_, -1)),
      replaceExisting_(other.replaceExisting_),
      size_(other.size_) {}

StreamedFile::~StreamedFile() {
  if (fd_ < 0) return;
  ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void StreamedFile::write(std::string_view text) {
  if (const int error = writeAllAt(fd_, text, size_); error != 0) throw cannotWrite(path_, error);
  size_ += text.size();
}

void StreamedFile::writeAt(uint64_t offset, std::string_view text) {
  if (const int error = writeAllAt(fd_, text, offset); error != 0) throw cannotWrite(path_, error);
  size_ = std::max<uint64_t>(size_, offset + text.size());
}

void StreamedFile::append(const StreamedFile& other) {
  if (const int error = copyBytes(other.fd_, fd_, other.size_, size_); error != 0) throw cannotWrite(path_, error);
  size_ += other.size_;
}

void StreamedFile::commit() {
  if (::fsync(fd_) != 0) throw cannotWrite(path_, errno);
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary_.c_str());
    throw cannotWrite(path_, error);
  }
  if (const int error = putInPlace(temporary_, path_, replaceExisting_); error != 0) {
    ::unlink(temporary_.c_str());
    if (error == EEXIST) throw alreadyExists(path_);
    throw cannotWrite(path_, error);
  }
}

}  // namespace counterpoint::cli
