// For the tests: the text of the failure of type Failure (anything with a
// `text`) that an action throws, or "(no failure)" when it throws none.
#pragma once

#include <string>
#include <utility>

namespace counterpoint::testing {

template <typename Failure, typename Action>
std::string failureText(Action&& action) {
  try {
    std::forward<Action>(action)();
  } catch (const Failure& failure) {
    return failure.text;
  }
  return "(no failure)";
}

}  // namespace counterpoint::testing
