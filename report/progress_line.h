// One line on standard error that tells how far a long run has come,
// rewritten in place and cleared at the end; written only when standard
// error is a terminal, so that a file or a pipe receives nothing. Updates
// come as often as the caller likes: the line is redrawn at most ten times
// a second.
#pragma once

#include <chrono>
#include <string>

namespace counterpoint::report {

class ProgressLine {
 public:
  // Shown on fd when fd is a terminal.
  explicit ProgressLine(int fd);
  ~ProgressLine();  // clears the line
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  bool shown() const { return shown_; }

  // Makes text the line, unless it was redrawn less than a tenth of a
  // second ago. text is made by the caller only when the line is due.
  template <typename Text>
  void update(Text&& text) {
    if (!shown_ || !due()) return;
    draw(text());
  }

  // Clears the line; later updates draw it again.
  void clear();

 private:
  bool due();
  void draw(const std::string& text);

  int fd_;
  bool shown_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point next_{};
};

}  // namespace counterpoint::report
