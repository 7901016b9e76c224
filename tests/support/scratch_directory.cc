#include "support/scratch_directory.h"

#include <filesystem>
#include <system_error>

#include "support/process.h"

namespace counterpoint::testing {

ScratchDirectory::ScratchDirectory() : root_(scratchDirectory()) {}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::set<std::string> ScratchDirectory::names() const {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(root_)) names.insert(entry.path().filename().string());
  return names;
}

}  // namespace counterpoint::testing
