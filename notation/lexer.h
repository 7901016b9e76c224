// Splits an input line into the tokens the notation is written in. Only
// brackets, parentheses, commas, a lone minus sign and integer literals
// matter; every other token is reported as Other and makes a line fail.
#pragma once

#include <cstdint>
#include <string_view>

namespace counterpoint {

enum class TokenKind { OpenParen, CloseParen, OpenBracket, CloseBracket, Comma, Minus, Integer, Other, End };

struct Token {
  TokenKind kind;
  uint32_t value;  // an Integer's value modulo 2^32
};

class Lexer {
 public:
  explicit Lexer(std::string_view line) : line_(line) {}

  // The next token, after any white space; End once the line is used up.
  Token next();

 private:
  Token integerLiteral();
  std::string_view line_;
  size_t pos_ = 0;
};

}  // namespace counterpoint
