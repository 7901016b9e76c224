// A checked record's passage as far as the frame of its picture needs it,
// found without writing its notes out: where it lies (its lowest and
// highest note as passageOf writes them), how far each voice is moved from
// its melody, and the key of its notes as entered (passageKey of the
// passage).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/types.h"
#include "render/key_signature.h"
#include "render/record_check.h"
#include "render/up_to_three.h"

namespace counterpoint::render {

struct PassageOutline {
  int64_t lowest;
  int64_t highest;
  UpToThree<int64_t> transpositions;  // one per voice, as passageOf gives them
  Key key;
};

// The outlines of records on one list of melodies. A voice whose steps
// from its first note, and its start interval on top, never wrap to 32
// bits has its notes' pitch classes counted from running counts of its
// melody's and its lowest and highest note read from a table of each run
// of notes up to spanLongest long, both made the first time the melody is
// asked for; other voices are walked note by note.
class PassageOutliner {
 public:
  explicit PassageOutliner(const MelodyList& melodies) : melodies_(melodies), tables_(melodies.size()) {}

  // The record's passage has at least one note.
  PassageOutline outline(const CheckedRecord& record);

 private:
  using Counts = std::array<uint32_t, semitonesPerOctave>;
  struct Extremes {
    Pitch lowest, highest;
  };

  // What is kept of each melody asked for: how many notes of each pitch
  // class it has before each of its notes, and in all; and the lowest and
  // highest of the runs of its notes 1, 2, 4, ... spanLongest long, by the
  // note they begin at, span after span.
  struct MelodyTables {
    std::vector<Counts> pitchClassesBefore;
    std::vector<Extremes> runs;
  };
  static constexpr int spanLevels = 6;
  static constexpr size_t spanLongest = size_t{1} << (spanLevels - 1);

  const MelodyTables& tablesOf(int32_t melody);
  // The lowest and highest of the `length` notes from `start` on.
  static Extremes extremesOf(const Melody& notes, const MelodyTables& tables, size_t start, size_t length);

  const MelodyList& melodies_;
  std::vector<MelodyTables> tables_;
};

}  // namespace counterpoint::render
