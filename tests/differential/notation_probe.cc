// Shows what the reader and the echo make of input lines, for comparison
// with the reference model. Each input line holds one line to examine,
// written as hexadecimal byte pairs (so it may hold any byte, line feeds
// included). For each, three lines are written:
//   M <the melody list, e.g. [[1,2],[]]>   or   M fail
//   L <the minimum length>                 or   L fail
//   Q <quoteLine of the line>
#include <cstdint>
#include <iostream>
#include <string>

#include "notation/quote.h"
#include "notation/reader.h"

namespace {

std::string fromHex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

std::string melodyListText(const counterpoint::MelodyList& melodies) {
  std::string text = "[";
  for (std::size_t m = 0; m < melodies.size(); ++m) {
    text += m == 0 ? "[" : ",[";
    for (std::size_t p = 0; p < melodies[m].size(); ++p) {
      if (p != 0) text += ',';
      text += std::to_string(melodies[m][p]);
    }
    text += "]";
  }
  return text + "]";
}

}  // namespace

int main() {
  std::string hex;
  while (std::getline(std::cin, hex)) {
    const std::string line = fromHex(hex);
    const auto melodies = counterpoint::parseMelodyList(line);
    const auto minLength = counterpoint::parseMinLength(line);
    std::cout << "M " << (melodies ? melodyListText(*melodies) : "fail") << '\n'
              << "L " << (minLength ? std::to_string(*minLength) : "fail") << '\n'
              << "Q " << counterpoint::quoteLine(line) << '\n';
  }
  return 0;
}
