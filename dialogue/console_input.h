// Standard input read as bytes: whole lines for the two input lines, and a
// single character for the key wait.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace counterpoint {

class ConsoleInput {
 public:
  explicit ConsoleInput(int fd);

  // The characters up to the next line feed, without it and without a
  // carriage return just before it; a last line without a line feed is
  // taken whole. Nothing when the input has ended before any character.
  std::optional<std::string> readLine();

  // The next character, or nothing at the end of the input.
  std::optional<char> readChar();

 private:
  bool refill();  // false at the end of the input

  int fd_;
  std::vector<char> buffer_;
  size_t begin_ = 0;
  size_t end_ = 0;
};

}  // namespace counterpoint
