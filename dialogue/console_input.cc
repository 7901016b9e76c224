#include "dialogue/console_input.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "dialogue/failure.h"

namespace counterpoint {

ConsoleInput::ConsoleInput(int fd) : fd_(fd), buffer_(1 << 16) {}

bool ConsoleInput::refill() {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Another program left the input in non-blocking mode: wait for it
      // as a blocking read would.
      pollfd ready{fd_, POLLIN, 0};
      ::poll(&ready, 1, -1);
      continue;
    }
    if (n < 0) throw RunFailure{std::string("<stdin>: cannot read: ") + std::strerror(errno)};
    begin_ = 0;
    end_ = static_cast<size_t>(n);
    return n > 0;
  }
}

std::optional<std::string> ConsoleInput::readLine() {
  std::string line;
  bool anything = false;
  for (;;) {
    if (begin_ == end_ && !refill()) break;
    anything = true;
    const char* start = buffer_.data() + begin_;
    const char* stop = buffer_.data() + end_;
    const char* feed = std::find(start, stop, '\n');
    line.append(start, feed);
    begin_ = static_cast<size_t>(feed - buffer_.data());
    if (feed != stop) {
      ++begin_;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
  }
  if (!anything) return std::nullopt;
  return line;
}

std::optional<char> ConsoleInput::readChar() {
  if (begin_ == end_ && !refill()) return std::nullopt;
  return buffer_[begin_++];
}

}  // namespace counterpoint
