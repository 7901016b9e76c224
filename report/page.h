// The self-contained HTML page of a report: its style, its script and its
// data inline, nothing fetched from anywhere when it is opened.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "cli/file_io.h"

namespace counterpoint::report {

// Writes the page to put a piece at a time: the page around the JSON data
// that writeData adds to the text written in its place.
void writeReportPage(const cli::PieceSink& put, const std::function<void(cli::PieceBuffer& out)>& writeData);

}  // namespace counterpoint::report
