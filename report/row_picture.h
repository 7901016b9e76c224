// What the page needs, beside the melodies and the record, to draw a
// row's passage exactly as counterpoint-render draws it: how far the
// passage moves to sound, and the forbidden steps after it; or why there
// is no picture. Found from the lengths the search measured, without
// measuring again.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/types.h"
#include "notation/listing.h"
#include "render/passage.h"

namespace counterpoint::report {

struct RowPicture {
  std::optional<std::string> failure;  // counterpoint-render's refusal, when it refuses
  int64_t octaveShift = 0;
  std::vector<render::ForbiddenNextStep> forbiddenNext;
};

// pairLengths as render::listedRecord takes them.
RowPicture rowPicture(const MelodyList& melodies, const ListedRecord& record, std::span<const int32_t> pairLengths);

}  // namespace counterpoint::report
