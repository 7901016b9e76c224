// The entry point of counterpoint-report: writes the page of one run, or
// ends with one line on standard error and exit status 1.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/program_name.h"
#include "render/render_failure.h"
#include "report/command_line.h"
#include "report/report.h"
#include "report/report_failure.h"
#include "version.h"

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
  std::cerr << counterpoint::cli::programName(argc, argv, "counterpoint-report") << ": " << failure << std::endl;
  return 1;
}
