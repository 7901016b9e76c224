#include "report/row_picture.h"

#include "render/pitch_placement.h"
#include "render/record_check.h"
#include "render/render_failure.h"

namespace counterpoint::report {

RowPicture rowPicture(const MelodyList& melodies, const ListedRecord& record) {
  try {
    const render::Passage passage =
        render::placedForMidi(render::passageOf(melodies, render::checkRecord(melodies, record, std::nullopt)));
    return {std::nullopt, passage.octaveShift, passage.forbiddenNext};
  } catch (const render::RenderFailure& failure) {
    return {failure.text, 0, {}};
  }
}

}  // namespace counterpoint::report
