// The options of counterpoint-render, read from its arguments.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace counterpoint::render {

struct CommandLine {
  std::optional<std::string> melodies;      // the melody line itself
  std::optional<std::string> melodiesFile;  // or a file that holds it
  std::string record;
  std::optional<std::string> minLength;
  std::optional<std::string> legendFile;
  std::string outStem;
  bool force = false;
};

inline constexpr std::string_view usageText =
    "usage: counterpoint-render (--melodies LINE | --melodies-file FILE) --record RECORD\n"
    "                           [--legend FILE] [--min-length N] --out STEM [--force]\n"
    "\n"
    "Renders one record of the counterpoint listings as STEM.mid, STEM.svg and STEM.musicxml.\n"
    "\n"
    "  --melodies LINE       the melodies, written as for counterpoint: [[0,2,4],[4,7,7]]\n"
    "  --melodies-file FILE  read the melodies from FILE instead\n"
    "  --record RECORD       a two-part record (0,1,0,0,5,3) or a three-part record\n"
    "                        (0,1,2,0,0,0,5,8), as the listings print it\n"
    "  --legend FILE         name the voices by their pieces and parts, say where the passage\n"
    "                        stands in each score and spell its notes as the score does, from\n"
    "                        the legend of counterpoint-import --legend\n"
    "  --min-length N        refuse a record the listing at this minimum length would not hold\n"
    "  --out STEM            where to write: STEM.mid, STEM.svg, STEM.musicxml\n"
    "  --force               replace files that already exist\n"
    "  --help                show this text\n"
    "  --version             show the version\n";

// Options are written "--name value" or "--name=value". Nothing once --help
// or --version is answered. Throws Failure for an unknown, repeated or
// incomplete option, or a missing one.
std::optional<CommandLine> parseCommandLine(std::span<const std::string_view> arguments);

}  // namespace counterpoint::render
