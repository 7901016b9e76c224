// The entry point of counterpoint-shard: computes one shard of a run and
// writes it as a listing fragment, or ends with one line on standard error
// and exit status 1, leaving no fragment behind.
#include <string>

#include "cli/file_io.h"
#include "cli/melody_input.h"
#include "cli/run.h"
#include "cli/threads.h"
#include "core/failure.h"
#include "notation/reader.h"
#include "parallel/slice_plan.h"
#include "parallel/threaded_listings.h"
#include "shard/fragment.h"
#include "shard/shard_command_line.h"

namespace {

using namespace counterpoint;

// "first melodies 3 to 7 of 20", both ends included, numbered from 0 as in
// the listings; "no first melodies of 20" for an empty slice.
std::string firstMelodiesText(FirstMelodyRange firsts, size_t melodyCount) {
  const std::string of = " of " + std::to_string(melodyCount);
  if (firsts.empty()) return "no first melodies" + of;
  return "first melodies " + std::to_string(firsts.begin) + " to " + std::to_string(firsts.end - 1) + of;
}

void writeShard(const shard::ShardCommandLine& line) {
  const MelodyList melodies = cli::readMelodies(line.melodies, line.melodiesFile);
  const std::optional<int32_t> minLength = parseMinLength(line.minLength);
  if (!minLength) throw Failure("--min-length: " + std::string(noParseText));
  const int threads = cli::threadCount(line.threads);

  shard::FragmentHeader header{
      .melodyCount = static_cast<int32_t>(melodies.size()),
      .fingerprint = shard::melodiesFingerprint(melodies),
      .minLength = *minLength,
      .shard = line.shard,
      .shardCount = line.shardCount,
      .firsts = planSlices(searchWork(melodies, *minLength),
                           static_cast<size_t>(line.shardCount))[static_cast<size_t>(line.shard)]};
  // The three-part records wait in a work file beside the fragment until
  // the two-part ones are all written.
  cli::StreamedFile fragment = cli::StreamedFile::output(line.outPath, line.force);
  cli::StreamedFile threePart = cli::StreamedFile::scratchBeside(line.outPath);
  fragment.write(header.text());
  writeSliceListings(
      melodies, *minLength, header.firsts, threads, [&](std::string_view text) { fragment.write(text); },
      [&](std::string_view text) { threePart.write(text); });
  header.twoPartBytes = fragment.size() - header.twoPartOffset();
  header.threePartBytes = threePart.size();
  fragment.write("\n");
  fragment.append(threePart);
  fragment.write("\n");
  fragment.write(shard::FragmentHeader::fragmentEnd);
  fragment.writeAt(0, header.text());
  fragment.commit();
  cli::writeStandardOutput("wrote " + line.outPath + ": shard " + std::to_string(line.shard) + " of " +
                           std::to_string(line.shardCount) + ", " + firstMelodiesText(header.firsts, melodies.size()) +
                           "\n");
}

}  // namespace

int main(int argc, char** argv) {
  return cli::runProgram(argc, argv, "counterpoint-shard", [](std::span<const std::string_view> arguments) {
    const std::optional<shard::ShardCommandLine> line = shard::parseShardCommandLine(arguments);
    if (line) writeShard(*line);
    return 0;
  });
}
