// For the tests: the text of the RenderFailure an action throws, or
// "(no failure)" when it throws none.
#pragma once

#include <string>
#include <utility>

#include "render/render_failure.h"

namespace counterpoint::render::testing {

template <typename Action>
std::string failureText(Action&& action) {
  try {
    std::forward<Action>(action)();
  } catch (const RenderFailure& failure) {
    return failure.text;
  }
  return "(no failure)";
}

}  // namespace counterpoint::render::testing
