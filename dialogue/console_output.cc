#include "dialogue/console_output.h"

#include <cstring>
#include <string>

#include "cli/file_io.h"
#include "core/failure.h"

namespace counterpoint {

namespace {

constexpr size_t blockSize = 1 << 16;

}  // namespace

ConsoleOutput::ConsoleOutput(int fd, bool lineBuffered) : fd_(fd), lineBuffered_(lineBuffered), buffer_(blockSize) {}

void ConsoleOutput::writeOut(std::string_view text) const {
  const int error = cli::writeAll(fd_, text);
  if (error != 0) throw Failure(std::string("cannot write standard output: ") + std::strerror(error));
}

void ConsoleOutput::flush() {
  const size_t used = used_;
  used_ = 0;  // written or lost: a failed flush does not write it again
  writeOut(std::string_view(buffer_.data(), used));
}

void ConsoleOutput::makeRoom(size_t n) {
  flush();
  if (buffer_.size() < n) buffer_.resize(n);
}

void ConsoleOutput::write(std::string_view text) {
  // Half a block or more goes out as it stands, after what the buffer
  // holds, rather than copied through it.
  if (text.size() >= blockSize / 2) {
    flush();
    writeOut(text);
    return;
  }
  while (!text.empty()) {
    if (used_ == buffer_.size()) flush();
    const size_t part = std::min(text.size(), buffer_.size() - used_);
    std::memcpy(buffer_.data() + used_, text.data(), part);
    used_ += part;
    text.remove_prefix(part);
  }
}

void ConsoleOutput::endLine() {
  write("\n");
  if (lineBuffered_) flush();
}

}  // namespace counterpoint
