#include "report/progress_line.h"

#include <unistd.h>

#include <string_view>

namespace counterpoint::report {

namespace {

constexpr auto redrawEvery = std::chrono::milliseconds(100);

// The start of the line, and the line from there on erased.
constexpr std::string_view lineStart = "\r\x1b[K";

void writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written <= 0) return;  // the line is a courtesy: a terminal that fails takes nothing more
    text.remove_prefix(static_cast<size_t>(written));
  }
}

}  // namespace

ProgressLine::ProgressLine(int fd) : fd_(fd), shown_(::isatty(fd) == 1) {}

ProgressLine::~ProgressLine() { clear(); }

bool ProgressLine::due() {
  const auto now = std::chrono::steady_clock::now();
  if (now < next_) return false;
  next_ = now + redrawEvery;
  return true;
}

void ProgressLine::draw(const std::string& text) {
  writeAll(fd_, std::string(lineStart) + text);
  drawn_ = true;
}

void ProgressLine::clear() {
  if (!drawn_) return;
  writeAll(fd_, lineStart);
  drawn_ = false;
  next_ = {};
}

}  // namespace counterpoint::report
