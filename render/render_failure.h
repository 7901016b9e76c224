// The failure that ends a render: the text of the one line that goes to
// standard error after the program's name.
#pragma once

#include <string>

namespace counterpoint::render {

struct RenderFailure {
  std::string text;
};

}  // namespace counterpoint::render
