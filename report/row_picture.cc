#include "report/row_picture.h"

#include <utility>

#include "render/pitch_placement.h"
#include "render/record_check.h"

namespace counterpoint::report {

RowPicture rowPicture(const MelodyList& melodies, const ListedRecord& record, std::span<const int32_t> pairLengths) {
  const render::OrRefusal<render::CheckedRecord> listed = render::listedRecord(melodies, record, pairLengths);
  if (const render::Refusal* refusal = std::get_if<render::Refusal>(&listed)) return {refusal->text, 0, {}, {}};
  render::OrRefusal<render::Passage> placed =
      render::placedForMidi(render::passageOf(melodies, std::get<render::CheckedRecord>(listed)));
  if (const render::Refusal* refusal = std::get_if<render::Refusal>(&placed)) return {refusal->text, 0, {}, {}};
  render::Passage& passage = std::get<render::Passage>(placed);
  std::vector<int64_t> transpositions;
  transpositions.reserve(passage.voices.size());
  for (const render::PassageVoice& voice : passage.voices) transpositions.push_back(voice.transposition);
  return {std::nullopt, passage.octaveShift, std::move(passage.forbiddenNext), render::passageKey(passage),
          std::move(transpositions)};
}

}  // namespace counterpoint::report
