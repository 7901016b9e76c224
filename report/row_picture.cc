#include "report/row_picture.h"

#include <utility>

#include "render/passage_outline.h"
#include "render/pitch_placement.h"
#include "render/record_check.h"

namespace counterpoint::report {

RowPicture rowPicture(const MelodyList& melodies, render::PassageOutliner& outliner, const ListedRecord& record,
                      std::span<const int32_t> pairLengths) {
  const render::OrRefusal<render::CheckedRecord> listed = render::listedRecord(melodies, record, pairLengths);
  if (const render::Refusal* refusal = std::get_if<render::Refusal>(&listed)) return {refusal->text, 0, {}, {}};
  const render::CheckedRecord& checked = std::get<render::CheckedRecord>(listed);
  const render::PassageOutline outline = outliner.outline(checked);
  const render::OrRefusal<int64_t> shift = render::octaveShiftFor(outline.lowest, outline.highest);
  if (const render::Refusal* refusal = std::get_if<render::Refusal>(&shift)) return {refusal->text, 0, {}, {}};
  return {std::nullopt, std::get<int64_t>(shift), render::forbiddenNextOf(melodies, checked), outline.key,
          outline.transpositions};
}

}  // namespace counterpoint::report
