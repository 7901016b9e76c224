#include "cli/score_bytes.h"

#include <algorithm>
#include <array>

namespace counterpoint::cli {

namespace {

// How each format begins: a MIDI file with its header chunk, compressed
// MusicXML with a zip archive's first entry, XML in UTF-16 with its byte
// order mark; as text, XML with a declaration or an element, ABC with its
// version line or first tune, kern with its spines or a reference record.
constexpr std::array<std::string_view, 4> binaryStarts = {"MThd", "PK\x03\x04", "\xFF\xFE", "\xFE\xFF"};
constexpr std::array<std::string_view, 5> textStarts = {"<", "X:", "%abc", "**", "!!"};

}  // namespace

bool looksLikeScore(std::string_view bytes) {
  const auto startsWithAny = [](std::string_view text, const auto& starts) {
    return std::any_of(starts.begin(), starts.end(), [&](std::string_view start) { return text.starts_with(start); });
  };
  if (startsWithAny(bytes, binaryStarts)) return true;
  constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
  if (bytes.starts_with(byteOrderMark)) bytes.remove_prefix(byteOrderMark.size());
  const size_t first = bytes.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && startsWithAny(bytes.substr(first), textStarts);
}

}  // namespace counterpoint::cli
