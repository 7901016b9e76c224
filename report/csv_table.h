// The ranked tables as CSV that a spreadsheet or a data-frame library
// reads: a header row, then one row per passage, best first, with where
// each voice stands in its score when the legend tells (empty cells
// otherwise). Fields holding a comma, a double quote or a line break are
// quoted, a double quote doubled. The page exports what its filters show
// in the same columns.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/types.h"
#include "notation/legend.h"
#include "report/run_summary.h"

namespace counterpoint::report {

// The columns about one voice, each name after the voice's ordinal:
// "first_piece", "second_measure".
inline constexpr std::array<std::string_view, 7> csvVoiceColumns = {"melody",  "piece", "part",       "voice",
                                                                    "measure", "beat",  "end_measure"};
inline constexpr std::array<std::string_view, 3> csvVoiceOrdinals = {"first", "second", "third"};
// The columns about the passage, before those of its voices.
inline constexpr std::array<std::string_view, 6> twoPartCsvColumns = {"record",   "length",        "starts",
                                                                      "interval", "octave_length", "octave_starts"};
inline constexpr std::array<std::string_view, 6> threePartCsvColumns = {
    "record", "length", "starts", "first_second_length", "first_third_length", "second_third_length"};

// The header of a table of voiceCount voices: its passage columns, then
// each voice's.
std::vector<std::string> csvHeader(size_t voiceCount);

// The rows among the best of the run (inTop), best first. names is empty
// without a legend.
std::string twoPartCsv(const std::vector<MelodySource>& names, const KeptRows<TwoPartRow>& rows);
std::string threePartCsv(const std::vector<MelodySource>& names, const KeptRows<ThreePartRow>& rows);

}  // namespace counterpoint::report
