// The facts of a report as one JSON object, the data of the page: the
// melodies and their names, the counts, the matrix and the histograms, the
// names, tables and measures the page draws with (handed over from the
// renderer and the rules, so that the page writes none of them itself),
// the names of the columns of every kind of row (page_rows.h), and the
// kept results, best first, one line each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/file_io.h"
#include "core/types.h"
#include "notation/legend.h"
#include "report/run_summary.h"

namespace counterpoint::report {

struct PageFacts {
  const MelodyList& melodies;
  const std::vector<MelodySource>& names;  // empty without a legend
  int32_t minLength;
  size_t top;
  const RunSummary& summary;
  std::string renderCommand;  // the counterpoint-render command up to --record
};

// Adds the data at the end of the text written to out.
void writePageData(cli::PieceBuffer& out, const PageFacts& facts);

}  // namespace counterpoint::report
