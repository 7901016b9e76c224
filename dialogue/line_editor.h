// The editing a terminal in line mode does, done by the program itself for
// a line typed in character mode, so that the line may be of any length.
// Keys go in one byte at a time; for each, what the screen must show is
// appended to an echo text, and Enter ends the line. Erasing takes back a
// whole character of UTF-8 text, and on the screen the columns it took.
// Touches no terminal.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace counterpoint {

// The terminal's own choice of editing keys; 0 is no key. Backspace and
// Delete erase whatever `erase` is.
struct EditingKeys {
  char erase = 0;
  char wordErase = 0;
  char kill = 0;
  char endOfInput = 0;
};

enum class KeyResult { typing, lineEnded, inputEnded };

class LineEditor {
 public:
  explicit LineEditor(const EditingKeys& keys) : keys_(keys) {}

  // Line feed ends the line (lineEnded). The end-of-input key ends the
  // input (inputEnded) when nothing was typed since the start of the line
  // or since the last such key; otherwise it hands over what is typed so
  // far, which can then no longer be erased. So at the start of a line it
  // ends the input, and twice within a line it ends the input after that
  // line, which then has no line feed.
  KeyResult take(char key, std::string& echo);

  // The line so far; after lineEnded, the whole line without its line feed.
  const std::string& line() const { return line_; }

  // What shows the line again from the start of an empty screen line.
  void redraw(std::string& echo);

 private:
  void insert(char c, std::string& echo);
  // Where the last character that can still be erased starts; the line's
  // size when there is none.
  size_t lastCharacter() const;
  // Takes back the text from start on, on the screen too.
  void eraseFrom(size_t start, std::string& echo);

  EditingKeys keys_;
  std::string line_;
  std::vector<unsigned char> columns_;  // screen columns of each byte of line_
  size_t column_ = 0;                   // where the next character shows
  size_t handedOver_ = 0;               // bytes that can no longer be erased
};

}  // namespace counterpoint
