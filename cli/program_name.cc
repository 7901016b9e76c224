#include "cli/program_name.h"

namespace counterpoint::cli {

std::string programName(int argc, char** argv, std::string_view fallback) {
  if (argc < 1 || argv[0] == nullptr) return std::string(fallback);
  const std::string_view path = argv[0];
  const size_t cut = path.find_last_of("/\\");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

}  // namespace counterpoint::cli
