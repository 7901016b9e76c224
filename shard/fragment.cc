/*
 * Writes and reads the text header of a fragment, and digests a melody list so that fragments of
 * different runs can be told apart. The reader consumes each line from its front, then writes the
 * parsed header out again with text() and compares. A spelling that parses but is not the one
 * text() gives, such as a minimum length of 024, is refused that way.
 */
#include "shard/fragment.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>

namespace counterpoint::shard {

namespace {

constexpr std::string_view formatLine = "counterpoint-shard fragment\n";

// Reads the next line of bytes from at, with its line feed.
std::optional<std::string_view> nextLine(std::string_view bytes, size_t& at) {
  const size_t end = bytes.find('\n', at);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view line = bytes.substr(at, end + 1 - at);
  at = end + 1;
  return line;
}

// Reads text, then a number, from the front of line.
template <typename Number>
bool take(std::string_view& line, std::string_view text, Number& number, int base = 10) {
  // A failure may leave line partly consumed, so callers give up at the first one. A number too
  // large for its type fails as well.
  if (!line.starts_with(text)) return false;
  line.remove_prefix(text.size());
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), number, base);
  if (error != std::errc() || end == line.data()) return false;
  line.remove_prefix(static_cast<size_t>(end - line.data()));
  return true;
}

}  // namespace

uint64_t melodiesFingerprint(const MelodyList& melodies) {
  // FNV-1a over the melody count, then each melody's note count and
  // pitches, each value as four or eight bytes.
  uint64_t hash = 0xcbf29ce484222325ull;
  const auto mix = [&](uint64_t value, int bytes) {
    // Low byte first, whatever the machine's byte order; the product wraps modulo 2^64.
    for (int b = 0; b < bytes; ++b) hash = (hash ^ ((value >> (8 * b)) & 0xff)) * 0x100000001b3ull;
  };
  mix(melodies.size(), 8);
  for (const Melody& melody : melodies) {
    // The note count brings the melody's end into the digest: {1,2},{3} and {1},{2,3} feed it
    // different values.
    mix(melody.size(), 8);
    for (Pitch pitch : melody) mix(static_cast<uint32_t>(pitch), 4);
  }
  return hash;
}

std::string FragmentHeader::text() const {
  char text[longestFragmentHeader];
  // Twenty digits hold the largest 64-bit size, so filling in the sizes later keeps the length.
  // Even the widest numbers fit the buffer.
  const int length = std::snprintf(
      text, sizeof text,
      "%.*smelodies %" PRId32 " fingerprint %016" PRIx64 "\nminimum-length %" PRId32 "\nshard %" PRId32 " of %" PRId32
      ", first melodies %" PRId32 " to %" PRId32 "\ntwo-part %020" PRIu64 " bytes, three-part %020" PRIu64 " bytes\n",
      static_cast<int>(formatLine.size()), formatLine.data(), melodyCount, fingerprint, minLength, shard, shardCount,
      firsts.begin, firsts.end, twoPartBytes, threePartBytes);
  return std::string(text, static_cast<size_t>(length));
}

std::optional<FragmentHeader> readFragmentHeader(std::string_view bytes) {
  // Bounds the search for line feeds when the input is no fragment at all.
  bytes = bytes.substr(0, longestFragmentHeader);
  size_t at = 0;
  FragmentHeader header;
  std::optional<std::string_view> line = nextLine(bytes, at);
  // A missing line compares unequal too.
  if (line != formatLine) return std::nullopt;
  const auto ends = [](std::string_view rest, std::string_view text) { return rest == text; };
  line = nextLine(bytes, at);
  if (!line || !take(*line, "melodies ", header.melodyCount) || !take(*line, " fingerprint ", header.fingerprint, 16) ||
      !ends(*line, "\n"))
    return std::nullopt;
  line = nextLine(bytes, at);
  if (!line || !take(*line, "minimum-length ", header.minLength) || !ends(*line, "\n")) return std::nullopt;
  line = nextLine(bytes, at);
  if (!line || !take(*line, "shard ", header.shard) || !take(*line, " of ", header.shardCount) ||
      !take(*line, ", first melodies ", header.firsts.begin) || !take(*line, " to ", header.firsts.end) ||
      !ends(*line, "\n"))
    return std::nullopt;
  line = nextLine(bytes, at);
  if (!line || !take(*line, "two-part ", header.twoPartBytes) ||
      !take(*line, " bytes, three-part ", header.threePartBytes) || !ends(*line, " bytes\n"))
    return std::nullopt;
  // Only a header as the program writes it.
  if (header.text() != bytes.substr(0, at)) return std::nullopt;
  // Only the form has been checked here; whether the shard number and the range make sense is left
  // to the caller.
  return header;
}

}  // namespace counterpoint::shard
