// The options of counterpoint-report, read from its arguments.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace counterpoint::report {

inline constexpr size_t defaultTop = 20000;

struct CommandLine {
  std::optional<std::string> melodies;      // the melody line itself
  std::optional<std::string> melodiesFile;  // or a file that holds it
  std::string minLength;
  std::optional<std::string> legendFile;
  size_t top = defaultTop;
  std::string outPath;
  std::optional<std::string> twoPartCsv;    // --csv
  std::optional<std::string> threePartCsv;  // --csv3
  std::optional<std::string> threads;
  std::vector<std::string> shards;  // fragments of counterpoint-shard, in place of the search
  bool force = false;
};

inline constexpr std::string_view usageText =
    "usage: counterpoint-report (--melodies LINE | --melodies-file FILE) --min-length N\n"
    "                           [--legend FILE] [--top K] --out REPORT.html\n"
    "                           [--csv FILE] [--csv3 FILE] [--threads N] [--force]\n"
    "                           [--shards FRAGMENT...]\n"
    "\n"
    "Runs the counterpoint search and three-part assembly on the melodies and writes one\n"
    "self-contained HTML page to rank, filter, see and hear the results. A result that\n"
    "starts inside another's passage, one note further in every voice at the same\n"
    "transposition, is that passage begun later: each passage is one row, counting its\n"
    "later starts, and a two-part passage at the unison and the octave is one row too.\n"
    "\n"
    "  --melodies LINE       the melodies, written as for counterpoint: [[0,2,4],[4,7,7]]\n"
    "  --melodies-file FILE  read the melodies from FILE instead\n"
    "  --min-length N        the minimum passage length, as for counterpoint\n"
    "  --legend FILE         name the melodies, and where each note stands in its score,\n"
    "                        from the legend of counterpoint-import --legend\n"
    "  --top K               keep the K best passages of each table (default 20000), and\n"
    "                        besides them the best 200 of each pair of melodies (fewer each\n"
    "                        when the pairs would add more than 20,000 rows to a table)\n"
    "  --out REPORT.html     where to write the page\n"
    "  --csv FILE            also write the ranked two-part table as CSV\n"
    "  --csv3 FILE           also write the ranked three-part table as CSV\n"
    "  --threads N           work on N threads (1 to 1024); by default one for each CPU\n"
    "                        the program may run on; the page is the same on any number\n"
    "  --shards FRAGMENT...  read the two-part results from the fragments counterpoint-shard\n"
    "                        wrote for these melodies and minimum length, every shard's\n"
    "                        once, rather than search; the page is the same\n"
    "  --force               replace the page if it already exists\n"
    "  --help                show this text\n"
    "  --version             show the version\n";

// Options are written "--name value" or "--name=value". Nothing once --help
// or --version is answered. Throws Failure for an unknown, repeated or
// incomplete option, or a missing one.
std::optional<CommandLine> parseCommandLine(std::span<const std::string_view> arguments);

}  // namespace counterpoint::report
