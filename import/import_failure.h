// The failure that ends an import: what is wrong and, where it helps, where
// (a line, a measure, a track and byte). The program writes it as one line,
// "counterpoint-import: FILE: what (where)", or without the file for a
// failure of the command line.
#pragma once

#include <string>

namespace counterpoint::importer {

struct ImportFailure {
  std::string what;
  std::string where = {};
  std::string file = {};
};

// The failure as written after the program's name: "FILE: what (where)",
// leaving out what is empty.
inline std::string failureText(const ImportFailure& failure) {
  std::string text = failure.file.empty() ? "" : failure.file + ": ";
  text += failure.what;
  if (!failure.where.empty()) text += " (" + failure.where + ")";
  return text;
}

}  // namespace counterpoint::importer
