#include "import/legend.h"

#include <algorithm>
#include <array>

namespace counterpoint::importer {

namespace {

constexpr size_t columnCount = 6;
using Row = std::array<std::string, columnCount>;

// A name as a cell: tabs, line breaks and other control characters, which
// would break a row, become blanks.
std::string cell(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return text;
}

std::vector<Row> rowsOf(const ImportedMelodies& imported) {
  std::vector<Row> rows{{"melody", "file", "name", "voice", "start", "notes"}};
  for (size_t m = 0; m < imported.melodies.size(); ++m) {
    const MelodySource& source = imported.sources[m];
    rows.push_back({std::to_string(m), cell(source.file), cell(source.name), cell(source.voice), cell(source.start),
                    std::to_string(imported.melodies[m].size())});
  }
  return rows;
}

// Characters as a terminal shows them: UTF-8 continuation bytes take no room.
size_t displayWidth(const std::string& text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

}  // namespace

std::string legendTable(const ImportedMelodies& imported) {
  const std::vector<Row> rows = rowsOf(imported);
  std::array<size_t, columnCount> widths{};
  for (const Row& row : rows)
    for (size_t c = 0; c < columnCount; ++c) widths[c] = std::max(widths[c], displayWidth(row[c]));
  std::string text;
  for (const Row& row : rows) {
    std::string line;
    for (size_t c = 0; c < columnCount; ++c) {
      line += row[c];
      if (c + 1 < columnCount) line.append(widths[c] - displayWidth(row[c]) + 2, ' ');
    }
    text += line + '\n';
  }
  return text;
}

std::string legendTsv(const ImportedMelodies& imported) {
  std::string text;
  for (const Row& row : rowsOf(imported)) {
    for (size_t c = 0; c < columnCount; ++c) text += row[c] + (c + 1 < columnCount ? '\t' : '\n');
  }
  return text;
}

}  // namespace counterpoint::importer
