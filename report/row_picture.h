// What the page needs, beside the melodies and the record, to draw a
// row's passage exactly as counterpoint-render draws it: how far the
// passage moves to sound, the forbidden steps after it and the key its
// notes are named in; or why there is no picture. Found from the lengths
// the search measured, without measuring again. The voices'
// transpositions, which the page computes itself, come along so that the
// page can be handed their names.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/types.h"
#include "notation/listing.h"
#include "render/key_signature.h"
#include "render/passage.h"
#include "render/passage_outline.h"
#include "render/up_to_three.h"

namespace counterpoint::report {

struct RowPicture {
  std::optional<std::string> failure;  // counterpoint-render's refusal, when it refuses
  int64_t octaveShift = 0;
  render::UpToThree<render::ForbiddenNextStep> forbiddenNext;
  render::Key key = render::cMajor;
  render::UpToThree<int64_t> transpositions = {};  // semitones, one per voice
};

// pairLengths as render::listedRecord takes them; outliner on the same
// melodies.
RowPicture rowPicture(const MelodyList& melodies, render::PassageOutliner& outliner, const ListedRecord& record,
                      std::span<const int32_t> pairLengths);

}  // namespace counterpoint::report
