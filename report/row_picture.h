// What the page needs, beside the melodies and the record, to draw a
// row's passage exactly as counterpoint-render draws it: how far the
// passage moves to sound, the forbidden steps after it and the key its
// notes are named in; or why there is no picture.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/types.h"
#include "notation/listing.h"
#include "render/key_signature.h"
#include "render/passage.h"

namespace counterpoint::report {

struct RowPicture {
  std::optional<std::string> failure;  // counterpoint-render's refusal, when it refuses
  int64_t octaveShift = 0;
  std::vector<render::ForbiddenNextStep> forbiddenNext;
  render::Key key = render::cMajor;
};

RowPicture rowPicture(const MelodyList& melodies, const ListedRecord& record);

}  // namespace counterpoint::report
