// The entry point of counterpoint-report: writes the page of one run, or
// ends with one line on standard error and exit status 1.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "render/render_failure.h"
#include "report/command_line.h"
#include "report/report.h"
#include "report/report_failure.h"
#include "version.h"

namespace {

// The name by which the program was started, after its last slash or backslash.
std::string programName(int argc, char** argv) {
  if (argc < 1 || argv[0] == nullptr) return "counterpoint-report";
  const std::string_view path = argv[0];
  const size_t cut = path.find_last_of("/\\");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace counterpoint::report;
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::string failure;
  try {
    const CommandLine commandLine = parseCommandLine(arguments);
    if (commandLine.help || commandLine.version) {
      std::cout << (commandLine.help ? std::string(usageText)
                                     : std::string("counterpoint-report ") + counterpoint::projectVersion + "\n");
      return 0;
    }
    const std::string written = writeReport(commandLine, argc > 0 && argv[0] ? argv[0] : "");
    std::cout << "wrote " << written << '\n';
    return 0;
  } catch (const ReportFailure& f) {
    failure = f.text;
  } catch (const counterpoint::render::RenderFailure& f) {
    failure = f.text;
  } catch (const std::bad_alloc&) {
    failure = "out of memory";
  }
  std::cerr << programName(argc, argv) << ": " << failure << std::endl;
  return 1;
}
