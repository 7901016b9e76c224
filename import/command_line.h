// The options of counterpoint-import, read from its arguments.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "import/melody_selection.h"
#include "import/read_options.h"

namespace counterpoint::importer {

struct CommandLine {
  std::optional<std::string> legendPath;
  SelectionOptions selection;
  bool quiet = false;
  bool strict = false;
  ChordWindow chordWindow;
  std::vector<std::string> scores;
};

inline constexpr std::string_view usageText =
    "usage: counterpoint-import [--legend FILE] [--split-at-rests] [--min-notes N] [--quiet]\n"
    "                           [--strict] [--chord-window W] SCORE...\n"
    "\n"
    "Reads scores (MusicXML .musicxml/.xml, compressed MusicXML .mxl, MIDI .mid/.midi,\n"
    "ABC .abc, Humdrum **kern .krn; the format is told from the content) and writes all\n"
    "their melodies as one line for counterpoint's Enter Melodies: prompt, pitches as MIDI\n"
    "note numbers (middle C = 60, as the notes sound). A melody is one voice's notes in\n"
    "order (a part's voice, a MIDI track's channel, an ABC tune's voice, a kern spine);\n"
    "rests, grace, cue and percussion notes and notes the score does not print are left\n"
    "out, tied notes are one note, a chord counts by its highest note. Standard error shows\n"
    "which melody came from where.\n"
    "\n"
    "  --legend FILE      also write that table to FILE, tab-separated with a header,\n"
    "                     with where each note stands (measure, beat, onset, spelling)\n"
    "  --split-at-rests   one melody per phrase between rests instead of one per voice\n"
    "  --min-notes N      leave out melodies of fewer than N notes (default 1)\n"
    "  --quiet            do not show the table on standard error\n"
    "  --strict           end at the first file, tune, part or track that cannot be read\n"
    "                     instead of leaving it out\n"
    "  --chord-window W   MIDI notes of a track and channel struck less than W apart are a\n"
    "                     chord: W in ticks (10) or as a note value (1/32); default 1/64\n"
    "  --help             show this text\n"
    "  --version          show the version\n"
    "\n"
    "What cannot be read (a file, an ABC tune, a MusicXML part, a MIDI track) is left out\n"
    "with one line on standard error, \"counterpoint-import: FILE: tune 27 (line 395): what\n"
    "is wrong, skipped\", and a last line with the counts.\n"
    "\n"
    "Exit status: 0 when the melody line was written and nothing was left out; 2 when it\n"
    "was written and something was left out; 1 after a failure (nothing could be read, or\n"
    "with --strict the first problem), with \"counterpoint-import: FILE: what is wrong\n"
    "(where)\" on standard error and nothing on standard output.\n";

// Options are written "--name value" or "--name=value"; every other
// argument is a score. Nothing once --help or --version is answered.
// Throws Failure for an unknown, repeated or incomplete option, a chord
// window that is neither a number of ticks nor a note value, or no score.
std::optional<CommandLine> parseCommandLine(std::span<const std::string_view> arguments);

}  // namespace counterpoint::importer
