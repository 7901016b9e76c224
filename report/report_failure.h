// The failure that ends a report: the text of the one line that goes to
// standard error after the program's name.
#pragma once

#include <string>

namespace counterpoint::report {

struct ReportFailure {
  std::string text;
};

}  // namespace counterpoint::report
