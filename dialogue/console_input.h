// Standard input read as bytes: whole lines for the two input lines, and a
// single character for the key wait.
//
// From a pipe or a file, lines are taken as they come. From a terminal, a
// line is typed in character mode and edited by the program itself (see
// CharacterMode and LineEditor), so that a line of any length arrives whole;
// the key wait reads in the terminal's line mode.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dialogue/character_mode.h"

namespace counterpoint {

class ConsoleInput {
 public:
  explicit ConsoleInput(int fd);

  // While one lives, a terminal stays in character mode between the lines
  // read, so that keys typed ahead are shown once, when their line is read,
  // and never by the terminal as well. readLine holds one for itself.
  class TypedLines {
   public:
    explicit TypedLines(ConsoleInput& in);
    ~TypedLines();
    TypedLines(const TypedLines&) = delete;
    TypedLines& operator=(const TypedLines&) = delete;

   private:
    ConsoleInput& in_;
    bool owner_;
  };

  // The characters up to the next line feed, without it and without a
  // carriage return just before it; a last line without a line feed is
  // taken whole. Nothing when the input has ended before any character.
  std::optional<std::string> readLine();

  // The next character, or nothing at the end of the input.
  std::optional<char> readChar();

 private:
  enum class Refill { filled, ended, interrupted };
  Refill refillOnce();
  bool refill();  // false at the end of the input
  std::optional<std::string> readTypedLine(CharacterMode& mode);

  int fd_;
  std::vector<char> buffer_;
  size_t begin_ = 0;
  size_t end_ = 0;
  std::optional<CharacterMode> characterMode_;  // while lines are read
};

}  // namespace counterpoint
