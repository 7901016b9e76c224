// The self-contained HTML page of a report: its style, its script and its
// data inline, nothing fetched from anywhere when it is opened.
#pragma once

#include <string>
#include <string_view>

namespace counterpoint::report {

// The page around the JSON data of pageData.
std::string reportPage(std::string_view data);

}  // namespace counterpoint::report
