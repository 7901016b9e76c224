// The entry point of counterpoint-render: renders one listed record, or
// ends with one line on standard error and exit status 1.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/program_name.h"
#include "render/command_line.h"
#include "render/render.h"
#include "render/render_failure.h"
#include "version.h"

int main(int argc, char** argv) {
  using namespace counterpoint::render;
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  try {
    const CommandLine commandLine = parseCommandLine(arguments);
    if (commandLine.help || commandLine.version) {
      std::cout << (commandLine.help ? std::string(usageText)
                                     : std::string("counterpoint-render ") + counterpoint::projectVersion + "\n");
      return 0;
    }
    for (const std::string& path : renderRecord(commandLine)) std::cout << "wrote " << path << '\n';
    return 0;
  } catch (const RenderFailure& failure) {
    std::cerr << counterpoint::cli::programName(argc, argv, "counterpoint-render") << ": " << failure.text << std::endl;
    return 1;
  }
}
