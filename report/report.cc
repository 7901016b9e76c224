#include "report/report.h"

#include <unistd.h>

#include <filesystem>
#include <optional>

#include "cli/file_io.h"
#include "cli/melody_input.h"
#include "cli/threads.h"
#include "core/failure.h"
#include "notation/legend.h"
#include "notation/reader.h"
#include "report/csv_table.h"
#include "report/fragment_source.h"
#include "report/page.h"
#include "report/page_data.h"
#include "report/progress_line.h"
#include "report/run_summary.h"

namespace counterpoint::report {

namespace {

// counterpoint-render as built beside this program (build/render beside
// build/report), or by its name.
std::string renderProgram(std::string_view programPath) {
  const std::filesystem::path program(programPath);
  if (program.has_parent_path()) {
    const std::filesystem::path beside = (program.parent_path() / "../render/counterpoint-render").lexically_normal();
    std::error_code error;
    if (std::filesystem::is_regular_file(beside, error)) return beside.string();
  }
  return "counterpoint-render";
}

std::string renderCommand(const CommandLine& line, int32_t minLength, std::string_view programPath) {
  return shellQuoted(renderProgram(programPath)) +
         (line.melodies ? " --melodies " + shellQuoted(*line.melodies)
                        : " --melodies-file " + shellQuoted(*line.melodiesFile)) +
         (line.legendFile ? " --legend " + shellQuoted(*line.legendFile) : "") + " --min-length " +
         std::to_string(minLength);
}

}  // namespace

std::string shellQuoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::vector<std::string> writeReport(const CommandLine& line, std::string_view programPath) {
  const MelodyList melodies = cli::readMelodies(line.melodies, line.melodiesFile);
  const std::optional<int32_t> minLength = parseMinLength(line.minLength);
  if (!minLength) throw Failure("--min-length: " + std::string(noParseText));
  const int threads = cli::threadCount(line.threads);
  const std::vector<MelodySource> names =
      line.legendFile ? cli::readLegendFile(*line.legendFile, melodies) : std::vector<MelodySource>{};
  std::vector<std::string> paths = {line.outPath};
  if (line.twoPartCsv) paths.push_back(*line.twoPartCsv);
  if (line.threePartCsv) paths.push_back(*line.threePartCsv);
  cli::checkOutputPaths(paths, line.force);  // before a long run rather than after it

  ProgressLine progress(STDERR_FILENO);  // cleared when the run ends, however it ends
  const RunSummary summary = summarizeRun(melodies, *minLength, line.top,
                                          line.shards.empty() ? searchedTwoPart(melodies, *minLength, threads)
                                                              : fragmentsTwoPart(line.shards, melodies, *minLength),
                                          threads, progress);
  progress.update([] { return std::string("writing the page"); });
  // The page is written as it is made, never held whole.
  std::vector<cli::OutputFile> files = {{line.outPath, "", [&](const cli::PieceSink& put) {
                                           writeReportPage(put, [&](cli::PieceBuffer& out) {
                                             writePageData(out, {melodies, names, *minLength, line.top, summary,
                                                                 renderCommand(line, *minLength, programPath)});
                                           });
                                         }}};
  if (line.twoPartCsv) files.push_back({*line.twoPartCsv, twoPartCsv(names, summary.twoPartRows)});
  if (line.threePartCsv) files.push_back({*line.threePartCsv, threePartCsv(names, summary.threePartRows)});
  cli::writeOutputFiles(files, line.force);
  return paths;
}

}  // namespace counterpoint::report
