// Buffered standard output: flushed at every line end on a terminal and in
// large blocks otherwise. A write that fails throws Failure, so no run
// ends as a success with its output lost.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace counterpoint {

class ConsoleOutput {
 public:
  ConsoleOutput(int fd, bool lineBuffered);

  void write(std::string_view text);
  void endLine();  // a line feed, then the flush a terminal needs
  void flush();

  // Room for at least n characters; commit(end) keeps what was written
  // there up to end.
  char* reserve(size_t n) {
    if (buffer_.size() - used_ < n) makeRoom(n);
    return buffer_.data() + used_;
  }
  void commit(char* end) { used_ = static_cast<size_t>(end - buffer_.data()); }

 private:
  void makeRoom(size_t n);  // flushes, and grows the buffer if n needs it
  void writeOut(std::string_view text) const;

  int fd_;
  bool lineBuffered_;
  std::vector<char> buffer_;
  size_t used_ = 0;
};

}  // namespace counterpoint
