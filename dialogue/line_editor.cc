#include "dialogue/line_editor.h"

#include <cctype>

namespace counterpoint {

namespace {

constexpr char backspace = '\b';
constexpr char del = '\x7f';
constexpr size_t tabWidth = 8;
constexpr size_t longestCharacter = 4;  // bytes of a UTF-8 character

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
bool isControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == del; }
bool isWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }
bool isKey(char key, char chosen) { return chosen != 0 && key == chosen; }

}  // namespace

KeyResult LineEditor::take(char key, std::string& echo) {
  if (key == '\n') {
    echo += '\n';
    return KeyResult::lineEnded;
  }
  if (key == backspace || key == del || isKey(key, keys_.erase)) {
    eraseFrom(lastCharacter(), echo);
  } else if (isKey(key, keys_.kill)) {
    eraseFrom(handedOver_, echo);
  } else if (isKey(key, keys_.wordErase)) {
    // Back over anything that is no word character, then over the word.
    bool inWord = false;
    for (size_t start = lastCharacter(); start < line_.size(); start = lastCharacter()) {
      if (isWordCharacter(line_[start])) {
        inWord = true;
      } else if (inWord) {
        break;
      }
      eraseFrom(start, echo);
    }
  } else if (isKey(key, keys_.endOfInput)) {
    if (line_.size() == handedOver_) return KeyResult::inputEnded;
    handedOver_ = line_.size();
  } else {
    insert(key, echo);
  }
  return KeyResult::typing;
}

void LineEditor::redraw(std::string& echo) {
  const std::string text = std::move(line_);
  line_.clear();
  columns_.clear();
  column_ = 0;
  for (const char c : text) insert(c, echo);
}

void LineEditor::insert(char c, std::string& echo) {
  size_t width = 1;
  if (c == '\t') {
    width = tabWidth - column_ % tabWidth;
    echo += c;
  } else if (isControl(c)) {
    width = 2;
    echo += '^';
    echo += static_cast<char>(c ^ 0x40);
  } else {
    if (isContinuation(c)) width = 0;
    echo += c;
  }
  line_ += c;
  columns_.push_back(static_cast<unsigned char>(width));
  column_ += width;
}

size_t LineEditor::lastCharacter() const {
  // The character's first byte, or the last byte alone when no character
  // starts within reach (text that is no UTF-8).
  const size_t erasable = line_.size() - handedOver_;
  if (erasable == 0) return line_.size();
  for (size_t back = 1; back <= longestCharacter && back <= erasable; ++back) {
    if (!isContinuation(line_[line_.size() - back])) return line_.size() - back;
  }
  return line_.size() - 1;
}

void LineEditor::eraseFrom(size_t start, std::string& echo) {
  size_t width = 0;
  for (size_t i = start; i < line_.size(); ++i) width += columns_[i];
  for (size_t i = 0; i < width; ++i) echo += "\b \b";
  column_ -= width;
  line_.resize(start);
  columns_.resize(start);
}

}  // namespace counterpoint
