// The options of counterpoint-shard, read from its arguments.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace counterpoint::shard {

struct ShardCommandLine {
  std::optional<std::string> melodies;      // the melody line itself
  std::optional<std::string> melodiesFile;  // or a file that holds it
  std::string minLength;
  int32_t shard = 0, shardCount = 1;
  std::string outPath;
  std::optional<std::string> threads;
  bool force = false;
};

// The most shards a run is cut into.
inline constexpr int32_t mostShards = 1000000;

inline constexpr std::string_view shardUsageText =
    "usage: counterpoint-shard (--melodies-file FILE | --melodies LINE) --min-length N\n"
    "                          --shard I/N --out FRAGMENT [--threads N] [--force]\n"
    "\n"
    "Computes shard I of N of a counterpoint run: the two-part and three-part records\n"
    "whose first melody falls in the shard's slice of the melodies, the slices cut by\n"
    "expected work. Writes them as one listing fragment, put in place only once it is\n"
    "complete; counterpoint-merge joins the fragments of all N shards into the run's\n"
    "listings. Each shard runs on its own, on any machine, and a failed shard is run\n"
    "again alone.\n"
    "\n"
    "  --melodies-file FILE  the melodies, written as for counterpoint: [[0,2,4],[4,7,7]]\n"
    "  --melodies LINE       the melodies on the command line instead\n"
    "  --min-length N        the minimum passage length, as for counterpoint\n"
    "  --shard I/N           which shard: I from 0 to N - 1, of N shards (N up to 1000000)\n"
    "  --out FRAGMENT        where to write the fragment\n"
    "  --threads N           work on N threads (1 to 1024); by default one for each CPU\n"
    "                        the program may run on\n"
    "  --force               replace the fragment if it already exists\n"
    "  --help                show this text\n"
    "  --version             show the version\n";

// Options are written "--name value" or "--name=value". Nothing once --help
// or --version is answered. Throws Failure for an unknown, repeated or
// incomplete option, a missing one, or a --shard that is not I/N.
std::optional<ShardCommandLine> parseShardCommandLine(std::span<const std::string_view> arguments);

}  // namespace counterpoint::shard
