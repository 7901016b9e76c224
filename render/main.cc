// The entry point of counterpoint-render: renders one listed record, or
// ends with one line on standard error and exit status 1.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "render/command_line.h"
#include "render/render.h"
#include "render/render_failure.h"
#include "version.h"

namespace {

// The name by which the program was started, after its last slash or backslash.
std::string programName(int argc, char** argv) {
  if (argc < 1 || argv[0] == nullptr) return "counterpoint-render";
  const std::string_view path = argv[0];
  const size_t cut = path.find_last_of("/\\");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

}  // namespace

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
    std::cerr << programName(argc, argv) << ": " << failure.text << std::endl;
    return 1;
  }
}
