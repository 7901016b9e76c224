#include "render/record_text.h"

#include <string>

#include "render/render_failure.h"

namespace counterpoint::render {

ListedRecord parseListedRecord(std::string_view text) {
  try {
    return readRecord(text);
  } catch (const RecordTextFailure& failure) {
    throw RenderFailure{"--record: " + failure.text};
  }
}

}  // namespace counterpoint::render
