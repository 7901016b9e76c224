// The entry point of counterpoint-merge: joins the fragments of a run's
// shards into its two listing lines on standard output, or ends with one
// line on standard error and exit status 1, having written nothing.
#include <string_view>

#include "cli/options.h"
#include "cli/run.h"
#include "shard/merge.h"

namespace {

constexpr std::string_view usageText =
    "usage: counterpoint-merge FRAGMENT...\n"
    "\n"
    "Joins the fragments counterpoint-shard wrote for every shard of one run and writes\n"
    "the run's two listing lines to standard output: the two-part records, then the\n"
    "three-part records, each listing on one line, byte for byte what counterpoint\n"
    "lists. The fragments may be named in any order. A set that is not one run's\n"
    "whole (a shard missing or given twice, fragments of other melodies, another\n"
    "minimum length or number of shards, a fragment truncated) is refused with one\n"
    "line on standard error, and nothing is written.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace counterpoint;
  return cli::runProgram(argc, argv, "counterpoint-merge", [](std::span<const std::string_view> arguments) {
    const std::optional<cli::Options> options =
        cli::readOptionsOrAnswer(arguments, {{}, {}, true}, "counterpoint-merge", usageText);
    if (options) shard::mergeFragments(options->operands);
    return 0;
  });
}
