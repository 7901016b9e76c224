/*
 * Turns the arguments of counterpoint-shard into a ShardCommandLine, or throws Failure with the
 * line to show. The shared option reader splits the arguments first, then the required options are
 * checked one after another, and the shard text is taken apart last. The minimum length and the
 * thread count leave here as unparsed text.
 */
#include "shard/shard_command_line.h"

#include <charconv>

#include "cli/melody_input.h"
#include "cli/options.h"
#include "core/failure.h"

namespace counterpoint::shard {

namespace {

// "I/N" with 0 <= I < N <= mostShards.
void readShard(const std::string& text, ShardCommandLine& line) {
  const size_t slash = text.find('/');
  const auto number = [&](size_t from, size_t to, int32_t& value) {
    // A number must fill its whole part: "1x/3" stops at x, and "1/2/3" stops at the second slash,
    // so both are refused.
    const auto [end, error] = std::from_chars(text.data() + from, text.data() + to, value);
    return to > from && error == std::errc() && end == text.data() + to;
  };
  // The test for a missing slash comes first, since slash + 1 would wrap to 0. A minus sign
  // parses, so "-1/3" is caught by the range check.
  if (slash == std::string::npos || !number(0, slash, line.shard) || !number(slash + 1, text.size(), line.shardCount) ||
      line.shardCount < 1 || line.shardCount > mostShards || line.shard < 0 || line.shard >= line.shardCount)
    throw Failure("--shard: expected I/N, shard I from 0 to N - 1 of N shards (N from 1 to " +
                  std::to_string(mostShards) + "), not \"" + text + "\"");
}

}  // namespace

std::optional<ShardCommandLine> parseShardCommandLine(std::span<const std::string_view> arguments) {
  std::optional<cli::Options> options = cli::readOptionsOrAnswer(
      arguments, {{"--force"}, {"--melodies", "--melodies-file", "--min-length", "--shard", "--out", "--threads"}},
      "counterpoint-shard", shardUsageText);
  // Help and version return before the checks below, so they need no other option.
  if (!options) return std::nullopt;
  ShardCommandLine line;
  line.force = options->has("--force");
  line.melodies = options->value("--melodies");
  line.melodiesFile = options->value("--melodies-file");
  line.threads = options->value("--threads");
  const std::optional<std::string> minLength = options->value("--min-length"), shard = options->value("--shard"),
                                   outPath = options->value("--out");
  cli::requireOneMelodySource(line.melodies, line.melodiesFile);
  if (!minLength) throw Failure("the minimum length is missing: give --min-length");
  if (!shard) throw Failure("which shard is missing: give --shard I/N");
  if (!outPath || outPath->empty()) throw Failure("where to write is missing: give --out FRAGMENT");
  line.minLength = *minLength;
  readShard(*shard, line);
  line.outPath = *outPath;
  return line;
}

}  // namespace counterpoint::shard
