// The self-contained HTML page of a report: its style, its script and its
// data inline, nothing fetched from anywhere when it is opened.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace counterpoint::report {

// The page around the JSON data that writeData adds to the page's text in
// its place, the text made room for dataBytes of it at once so that it is
// written in place rather than copied as it grows.
std::string reportPage(size_t dataBytes, const std::function<void(std::string& text)>& writeData);

}  // namespace counterpoint::report
